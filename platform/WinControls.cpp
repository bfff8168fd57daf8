#include "platform/WinCore.h"

namespace wincore {

void RegisterControlClasses()
{
}

} // namespace wincore
