#include "os/desktop.h"

#include <windows.h>

namespace corvani::os {

// The setting "Show animations in Windows".
bool prefers_reduced_motion() {
  BOOL animations = TRUE;
  return SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &animations, 0) && !animations;
}

}  // namespace corvani::os
