#pragma once
// Registers the reflected types of the services library (settings objects and their records, so
// they load from the resources by field name). Idempotent; call once at start, before other threads
// read types.
namespace rt {
class Module;
}

namespace Quorim {

void RegisterServicesTypes();

}  // namespace Quorim
