#include "app/keep_in_tray.h"

namespace corvani::app {

void app_keep_in_tray(KeepInTray& close, bool keep) { close.keep.store(keep); }

}  // namespace corvani::app
