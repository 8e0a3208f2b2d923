#include "app/lib.h"
#include "shell/qt/backend.h"

int main(int argc, char** argv) {
  const auto backend = corvani::shell::qt::make_backend(argc, argv);
  return corvani::app::run_app(*backend);
}
