/*
 * Runs the application on a Qt backend that lives until the run ends.
 */
#include "app/lib.h"
#include "os/memory.h"
#include "shell/qt/backend.h"

int main(int argc, char** argv) {
  corvani::os::give_large_blocks_back();
  const auto backend = corvani::shell::qt::make_backend(argc, argv);
  return corvani::app::run_app(*backend);
}
