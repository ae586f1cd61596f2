/*
 * Passes the library's type registration on to the introspection registration.
 */
#include "foundation/foundation_types.h"

#include "foundation/member_reflection.h"

namespace Quorim {

void RegisterFoundationTypes() { RegisterIntrospectionTypes(); }

}  // namespace Quorim
