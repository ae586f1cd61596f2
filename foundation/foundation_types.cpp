#include "foundation/foundation_types.h"

#include "foundation/introspection.h"

namespace Quorim {

void RegisterFoundationTypes() { RegisterIntrospectionTypes(); }

}  // namespace Quorim
