// DllInstall isn't exported, so this program is the server itself.
#include <gtest/gtest.h>

#include "core/entry_points.h"
#include "platform/handle.h"

namespace tavrin {
namespace {

bool isRegistered(HKEY root) {
  RegKey key;
  return RegOpenKeyExW(root, LR"(Software\Classes\TavrinPrinter.Job\CurVer)", 0, KEY_READ,
                       key.put()) == ERROR_SUCCESS;
}

TEST(Install, IsForTheUserOnlyWhenTheCommandLineSaysJustThat) {
  EXPECT_EQ(DllInstall(TRUE, L"username"), S_OK);
  EXPECT_TRUE(isRegistered(HKEY_LOCAL_MACHINE));
  EXPECT_EQ(DllInstall(FALSE, nullptr), S_OK);
  EXPECT_FALSE(isRegistered(HKEY_LOCAL_MACHINE));

  EXPECT_EQ(DllInstall(TRUE, L"UsEr"), S_OK);
  EXPECT_TRUE(isRegistered(HKEY_CURRENT_USER));
  EXPECT_FALSE(isRegistered(HKEY_LOCAL_MACHINE));
  EXPECT_EQ(DllInstall(FALSE, nullptr), S_OK);
  EXPECT_FALSE(isRegistered(HKEY_CURRENT_USER));
}

}  // namespace
}  // namespace tavrin
