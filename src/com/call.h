// What a member's body works with while it holds the device locks, and the gates that it passes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "com/session.h"

namespace tavrin {

class Call {
 public:
  Call(Session& owner, TQXResponse& lastResponse);
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;

  // The printer that was open when the call began. Throws Error 65001 if there was none, or if the
  // caller has re-entered with Close: the call holds no lock of a printer that is opened after it.
  // The operations of `helpers` go to the same printer, and fail in the same way.
  TVQPrn& printer() const;
  bool hasPrinter() const { return mPin.printer() != nullptr; }

  // Throws the failure that the last operation left in `error`. Every printer command clears that
  // first, so check between two of them; the frame checks after the last.
  void check() const { Helpers::checkForError(response, error); }

  // The same, and 65007 if the document that the command returned is empty.
  void requireReply(std::string_view reply) const;

  // Fails the member with an error of the library's or the printer's own.
  [[noreturn]] static void fail(std::int32_t id, Severity severity = Severity::Fatal,
                                std::string description = {});

  // The gates. Their order differs from member to member, and callers can tell, so each body
  // names its own.
  void requireOpen() const;                   // 65001
  void requireNoForeignReservation();         // 65018; asks the printer
  void requireMagEncoder();                   // 1013; reads the capabilities if need be
  static void requireModel(bool offersThis);  // 65019
  // 65008, with "<subject>: 9 - min value: 1, max value: 8.", as the checks of `helpers` have it.
  static void requireInRange(std::string_view subject, std::int32_t value, std::int32_t min,
                             std::int32_t max);
  template <class T>
  static void requireInRange(std::string_view subject, std::int32_t value,
                             const Limits<T>& limits) {
    requireInRange(subject, value, limits.min, limits.max);
  }

  // Each reads its part of the cache from the printer, unless that is marked as read.
  void refreshIdentity();
  void refreshConfiguration();
  void refreshCapabilities();
  void refreshSecurityFlags();
  void refreshMediaStatus();  // goes by the mark of the laminates
  // Caches the authentication and encryption flags of the reply that has just come.
  void noteSecurityFlags();

  // The cached read: the same, for a body that goes on to look at the result.
  const ConfigurationVariables& configuration();
  const CapabilitiesVariables& capabilities();

  // For a member that knows its answer: asks the printer for its alarm, and does without a reply.
  void refreshAlarm();

  // One status document, afresh. An empty one gives 65007.
  std::string readStatus(StatusType type);

  // How every change of a setting ends: sends what the body has staged in xmlConfig, and reads the
  // configuration back. Stage only after the last gate, or a refused value goes out with the next.
  void sendConfiguration(Reread reread = Reread::Yes);
  // Sends one device-control document.
  void controlDevice(DeviceCommand command, std::string_view value = {},
                     std::int32_t iterations = 0);

  // Hands out what a read brought, unless that failed or is empty. The first array that can't be
  // made becomes the member's result, and no more are tried.
  void handOutLines(VARIANT* out, const Helpers::Lines& lines);
  // The same for names that a caller may hand back, each byte as the character of the same value.
  void handOutNames(VARIANT* out, const Helpers::Lines& names);

  Session& session;
  JobVariables& jobVars = session.jobVars;
  ConfigurationVariables& configVars = session.configVars;
  CapabilitiesVariables& capVars = session.capVars;
  XMLJobControl& xmlJobControl = session.xmlJobControl;
  XMLConfig& xmlConfig = session.xmlConfig;
  Helpers& helpers = session.helpers;

  // The object's own record: a member that sends nothing returns the alarm of an earlier one.
  TQXResponse& response;
  Error error;

  // What the member returns unless it throws. A failure given here comes without a report.
  HRESULT result = S_OK;

 private:
  const Helpers::PrinterPin mPin{helpers};
};

}  // namespace tavrin
