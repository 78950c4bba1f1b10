#include "platform/SystemHooks.h"

namespace platform {
namespace hooks {
Hooks& Current() {
  static Hooks hooks;
  return hooks;
}
}  // namespace hooks

}  // namespace platform
