#include "link/device_id.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

TEST(DeviceId, ValuesRunToASemicolonOrTheEnd) {
  EXPECT_EQ(parseDeviceId("MFG:Maker;CMD:X;MDL:Card Printer 7;SN:A1B2C3"),
            (DeviceIdentity{"Maker", "Card Printer 7", "A1B2C3"}));
  EXPECT_EQ(parseDeviceId("mfg:Maker;MDL:;SN"), DeviceIdentity{});
}

}  // namespace
}  // namespace tavrin
