/*
 * Checks how far the clearing calls of two state holders reach: which fields fall back to their
 * defaults and which survive. The configuration tests start from filledConfiguration and call one
 * clearing method each. interfaceSettings bundles four fields that ClearPrinterIdData and
 * ResetConfigVars leave alone and forgetPrinter clears. The job test does the same for
 * JobVariables and Reset.
 */
#include <gmock/gmock.h>

#include "state/configuration_variables.h"
#include "state/job_variables.h"

namespace tavrin {
namespace {

// A field checked for clearing needs a value here that differs from its cleared one, or the check
// would pass without any clearing.
ConfigurationVariables filledConfiguration() {
  ConfigurationVariables config;
  config.model = "KV300";
  config.isDunmir = config.printerIdValid = config.configDataValid = config.authEnabled = true;
  config.eepromLocked = false;
  config.ethernetSnmpEnabled = true;
  config.usbReadTimeout = config.usbWriteTimeout = 5;
  config.ocpLanguage = "french";
  config.transferType = TransferType::DualSided;
  config.usbSpeed = USBSpeed::FullSpeed;
  config.magVerificationThreshold.value = 3;
  config.userPower.inhibit.max = config.mifareOffset.max = config.coarseXOffset.max = 9;
  config.ribbon.type = config.film.type = config.topLaminateMedia.type = 1;
  config.bottomLaminateMedia.type = 1;
  config.ribbonDataValid = config.filmDataValid = config.laminateDataValid = true;
  return config;
}

auto interfaceSettings(const ConfigurationVariables& config) {
  return std::tuple(config.ethernetSnmpEnabled, config.usbReadTimeout, config.usbWriteTimeout,
                    config.ocpLanguage);
}

TEST(ConfigurationVariables, ClearingTheIdentityLeavesTheConfiguration) {
  ConfigurationVariables config = filledConfiguration();
  config.ClearPrinterIdData();
  EXPECT_EQ(config.model, "");
  EXPECT_FALSE(config.isDunmir || config.printerIdValid);
  // Locked is the cleared state: the flag was false before the call.
  EXPECT_TRUE(config.eepromLocked && config.configDataValid);
  EXPECT_THAT(interfaceSettings(config), testing::FieldsAre(true, 5, 5, "french"));
}

TEST(ConfigurationVariables, ResetClearsAllLimitsButNotIdentityOrMedia) {
  ConfigurationVariables config = filledConfiguration();
  config.ResetConfigVars();
  EXPECT_FALSE(config.configDataValid || config.authEnabled);
  EXPECT_EQ(config.usbSpeed, USBSpeed::HighSpeed);
  EXPECT_EQ(config.magVerificationThreshold.value, 255);
  // Each limit was 9, so a single one left over would already make the sum 9.
  EXPECT_EQ(config.userPower.inhibit.max + config.mifareOffset.max + config.coarseXOffset.max, 0);
  EXPECT_TRUE(config.isDunmir && config.ribbonDataValid);
  EXPECT_EQ(config.transferType, TransferType::DualSided);
  EXPECT_THAT(interfaceSettings(config), testing::FieldsAre(true, 5, 5, "french"));
}

TEST(ConfigurationVariables, ForgettingThePrinterKeepsItsIdentity) {
  ConfigurationVariables config = filledConfiguration();
  config.forgetPrinter();
  EXPECT_THAT(interfaceSettings(config), testing::FieldsAre(false, 0, 0, ""));
  // ResetConfigVars, by contrast, leaves this field at DualSided.
  EXPECT_EQ(config.transferType, TransferType::SingleSided);
  EXPECT_FALSE(config.configDataValid || config.ribbonDataValid || config.filmDataValid ||
               config.laminateDataValid);
  EXPECT_EQ(config.ribbon.type + config.film.type + config.topLaminateMedia.type +
                config.bottomLaminateMedia.type,
            0);
  EXPECT_EQ(config.model, "KV300");
  EXPECT_TRUE(config.isDunmir);
}

TEST(JobVariables, ResetKeepsPassPhraseTrackEncodingsCardsAndStatus) {
  JobVariables job;
  job.cardType = 7;
  job.SetDestinationSet(true);
  job.side(Side::Back).kPreheatLevel = 3;
  job.magTracks[1] = {.density = 1, .startSentinel = "x", .encodingType = MagEncodingType::JIS};
  job.passPhrase = "open sesame";
  job.availableCards = {{7, "PVC", ""}};
  job.jobStatus.actionId = 4;

  job.Reset();
  EXPECT_EQ(job.cardType, 2);
  EXPECT_FALSE(job.IsDestinationSet());
  // back is what side(Side::Back) wrote to, so the 3 must be gone.
  EXPECT_EQ(job.back.kPreheatLevel, 32767);
  EXPECT_EQ(job.magTracks[1].density, 75);
  EXPECT_EQ(job.magTracks[1].startSentinel, ";");
  // Within the same track, density and sentinel return to their defaults while the encoding stays
  // JIS, so Reset cannot simply replace the track with a new one.
  EXPECT_EQ(job.magTracks[1].encodingType, MagEncodingType::JIS);
  EXPECT_EQ(job.passPhrase.view(), "open sesame");
  EXPECT_THAT(job.cardValues(), testing::ElementsAre("PVC"));
  EXPECT_EQ(job.jobStatus.actionId, 4);
}

}  // namespace
}  // namespace tavrin
