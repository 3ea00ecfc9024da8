// The print head, the ribbon panels' power and the transfer rollers. Only their limits are cached.
#include <array>
#include <initializer_list>

#include "com/device/device.h"

namespace tavrin {
namespace {

// Takes the caller's pointers in the methods' order, with or without the last two.
void readPowerLevels(Call& call, std::initializer_list<BYTE*> outs) {
  for (BYTE* out : outs) requireNonNull(out);
  // After a failure these are all 0, and are handed out as well.
  const PanelPowerLevels power =
      call.helpers.getPanelPowerLevels(PowerSet::User, call.response, call.error);
  const std::array levels{power.yellow,     power.magenta, power.cyan,    power.kResinFront,
                          power.kResinBack, power.kDye,    power.overlay, power.uvFront,
                          power.uvBack,     power.inhibit, power.helper};
  for (std::size_t i = 0; BYTE * out : outs) *out = levels.at(i++);
}

void writePowerLevels(Call& call, const PowerAdjustments& levels) {
  const PerPanel<Limits<>>& limits = call.configuration().userPower;
  call.requireNoForeignReservation();
  Call::requireInRange("Invalid 'yellowPanel' value", levels.yellow, limits.yellow);
  Call::requireInRange("Invalid 'magentaPanel' value", levels.magenta, limits.magenta);
  Call::requireInRange("Invalid 'cyanPanel' value", levels.cyan, limits.cyan);
  Call::requireInRange("Invalid 'kResinFront' value", levels.kResinFront, limits.kResinFront);
  Call::requireInRange("Invalid 'kResinBack' value", levels.kResinBack, limits.kResinBack);
  Call::requireInRange("Invalid 'kDye' value", levels.kDye, limits.kDye);
  Call::requireInRange("Invalid 'overlayPanel' value", levels.overlay, limits.overlay);
  Call::requireInRange("Invalid 'uvFront' value", levels.uvFront, limits.uvFront);
  Call::requireInRange("Invalid 'uvBack' value", levels.uvBack, limits.uvBack);
  // Other models give no limits for these two, and get them unchecked.
  if (call.configVars.isAstrel && levels.inhibit && levels.helper) {
    Call::requireInRange("Invalid 'inhibitPanel' value", *levels.inhibit, limits.inhibit);
    Call::requireInRange("Invalid 'helperPanel' value", *levels.helper, limits.helper);
  }
  call.xmlConfig.setPanelPowerLevels(levels);
  call.sendConfiguration();
}

}  // namespace

HRESULT CDevice::get_HeadResistance(LONG* pVal) {
  if (pVal != nullptr) setToZero(pVal);  // even when no printer is open
  return getProperty("GetHeadResistance", pVal, [](Call& call) {
    return call.helpers.getHeadResistance(call.response, call.error);
  });
}

HRESULT CDevice::put_HeadResistance(LONG value) {
  return onPrinter("SetHeadResistance", [&](Call& call) {
    call.requireNoForeignReservation();
    Call::requireInRange("Invalid Printhead Resistance value", value,
                         call.configuration().headResistance);
    call.xmlConfig.setHeadResistance(value);
    call.sendConfiguration();
  });
}

HRESULT CDevice::GetPanelPowerLevels(BYTE* yellowPanel, BYTE* magentaPanel, BYTE* cyanPanel,
                                     BYTE* kResinFront, BYTE* kResinBack, BYTE* kDye,
                                     BYTE* overlayPanel, BYTE* uvFront, BYTE* uvBack,
                                     short* alarmCode) {
  return onPrinter("GetPanelPowerLevels", alarmCode, [&](Call& call) {
    readPowerLevels(call, {yellowPanel, magentaPanel, cyanPanel, kResinFront, kResinBack, kDye,
                           overlayPanel, uvFront, uvBack});
  });
}

HRESULT CDevice::GetPanelPowerLevelsEx(BYTE* yellowPanel, BYTE* magentaPanel, BYTE* cyanPanel,
                                       BYTE* kResinFront, BYTE* kResinBack, BYTE* kDye,
                                       BYTE* overlayPanel, BYTE* uvFront, BYTE* uvBack,
                                       BYTE* inhibitPanel, BYTE* helperPanel, short* alarmCode) {
  return onPrinter("GetPanelPowerLevelsEx", alarmCode, [&](Call& call) {
    readPowerLevels(call, {yellowPanel, magentaPanel, cyanPanel, kResinFront, kResinBack, kDye,
                           overlayPanel, uvFront, uvBack, inhibitPanel, helperPanel});
  });
}

HRESULT CDevice::SetPanelPowerLevels(BYTE yellowPanel, BYTE magentaPanel, BYTE cyanPanel,
                                     BYTE kResinFront, BYTE kResinBack, BYTE kDye,
                                     BYTE overlayPanel, BYTE uvFront, BYTE uvBack,
                                     short* alarmCode) {
  return onPrinter("SetPanelPowerLevels", alarmCode, [&](Call& call) {
    writePowerLevels(call, {yellowPanel, magentaPanel, cyanPanel, kResinFront, kResinBack, kDye,
                            overlayPanel, uvFront, uvBack});
  });
}

HRESULT CDevice::SetPanelPowerLevelsEx(BYTE yellowPanel, BYTE magentaPanel, BYTE cyanPanel,
                                       BYTE kResinFront, BYTE kResinBack, BYTE kDye,
                                       BYTE overlayPanel, BYTE uvFront, BYTE uvBack,
                                       BYTE inhibitPanel, BYTE helperPanel, short* alarmCode) {
  return onPrinter("SetPanelPowerLevelsEx", alarmCode, [&](Call& call) {
    writePowerLevels(call, {yellowPanel, magentaPanel, cyanPanel, kResinFront, kResinBack, kDye,
                            overlayPanel, uvFront, uvBack, inhibitPanel, helperPanel});
  });
}

HRESULT CDevice::GetTransferTempOffsets(LONG* topSnglOffset, LONG* botSnglOffset,
                                        LONG* topDblOffset, LONG* botDblOffset, short* alarmCode) {
  return onPrinter("GetTransferTempOffsets", alarmCode, [&](Call& call) {
    Call::requireModel(!call.configVars.isBorvan);
    requireNonNull(topSnglOffset, botSnglOffset, topDblOffset, botDblOffset);
    setToZero(topSnglOffset, botSnglOffset, topDblOffset, botDblOffset);
    const TransferTempOffsets offsets =
        call.helpers.getTransferTempOffsets(call.response, call.error);
    call.check();
    handOut(topSnglOffset, offsets.topSingle);
    handOut(botSnglOffset, offsets.bottomSingle);
    handOut(topDblOffset, offsets.topDouble);
    handOut(botDblOffset, offsets.bottomDouble);
  });
}

HRESULT CDevice::SetTransferTempOffsets(LONG topSnglOffset, LONG botSnglOffset, LONG topDblOffset,
                                        LONG botDblOffset, short* alarmCode) {
  return onPrinter("SetTransferTempOffsets", alarmCode, [&](Call& call) {
    Call::requireModel(!call.configVars.isBorvan);
    const PerRoller<Limits<>>& limits = call.configuration().transferTempOffsets;
    call.requireNoForeignReservation();
    Call::requireInRange("Invalid 'topSnglOffset' value", topSnglOffset, limits.topSingle);
    Call::requireInRange("Invalid 'botSnglOffset' value", botSnglOffset, limits.bottomSingle);
    Call::requireInRange("Invalid 'topDblOffset' value", topDblOffset, limits.topDouble);
    Call::requireInRange("Invalid 'botDblOffset' value", botDblOffset, limits.bottomDouble);
    call.xmlConfig.setTransferTempOffsets(
        {}, {topSnglOffset, botSnglOffset, topDblOffset, botDblOffset});
    call.sendConfiguration();
  });
}

}  // namespace tavrin
