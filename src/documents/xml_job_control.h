// Collects the description of one job and writes the job document from it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "documents/enums.h"
#include "documents/job_elements.h"

namespace tavrin {

class XmlElement;

// It has no lock of its own: its users hold the device mutexes. Any side but Front is the back.
class XMLJobControl {
 public:
  // Gives the job number of each document, a new UUID in its 36-character form.
  using UuidGenerator = std::function<std::string()>;

  explicit XMLJobControl(UuidGenerator newUuid);

  void setJobSettings(const JobSettingsElement& settings);

  // Puts the side into the job: nothing of a side without settings is written. The first settings
  // given for a side hold.
  void setSideSettings(Side side, const SideSettingsElement& settings);

  // Panels are written in the order in which they were added, each with the graphics of its type.
  void addPrintElement(Side side, PrintElement print);
  void addGraphicsElement(Side side, GraphicsElement graphics);

  // Adds a record; nothing is replaced. A type that is not known is kept as None.
  void setSmartCardType(Side side, SmartCardType type, bool program);
  std::size_t getSmartCardCount(Side side) const;
  std::optional<SmartCardElement> getSmartCardConfig(Side side, std::size_t position) const;

  // Marks a side that is in the job only for its chip, and so carries no image settings.
  void setSmartCardOnlySide(Side side);
  bool isSmartCardOnlySide(Side side) const;

  // A track's encoding type NotSet, or a sentinel format that is not known, leaves what the last
  // magnetic job had for that track.
  void setMagElement(MagElement mag);

  // What the printer's capabilities report. These outlive CleanUp.
  void setContactEncoderAvailable(bool available) { mContactEncoderAvailable = available; }
  void setContactlessEncoderAvailable(bool available) { mContactlessEncoderAvailable = available; }
  bool isContactEncoderAvailable() const { return mContactEncoderAvailable; }
  bool isContactlessEncoderAvailable() const { return mContactlessEncoderAvailable; }

  // Writes the document, then cleans up. The result is empty, and must not be sent, when there are
  // no job settings or writing failed.
  std::string BuildJobControl();

  static std::string BuildCalibrationTableJob(std::int32_t count);

  // Forgets the job.
  void CleanUp();

  // Forgets the job but for its smart-card records, which the caller set before the job began.
  void discardJobElements();

 private:
  struct SideElements {
    std::optional<SideSettingsElement> settings;
    std::vector<PrintElement> prints;
    std::vector<GraphicsElement> graphics;
    std::vector<SmartCardElement> smartCards;
    bool smartCardOnly = false;
  };

  // The keywords that a track hands on from one magnetic job to the next.
  struct TrackWords {
    std::string_view type;
    std::string_view sentinelFormat;
  };

  SideElements& elementsOf(Side side) { return side == Side::Front ? mFront : mBack; }
  const SideElements& elementsOf(Side side) const { return side == Side::Front ? mFront : mBack; }

  void AddSideElements(XmlElement& card, Side side) const;
  void AddMagDataElements(XmlElement& side) const;
  void addTrack(XmlElement& magData, std::size_t index) const;

  UuidGenerator mNewUuid;
  std::optional<JobSettingsElement> mJobSettings;
  SideElements mFront;
  SideElements mBack;
  std::optional<MagElement> mMag;
  std::array<TrackWords, 3> mTrackWords;
  bool mContactEncoderAvailable = false;
  bool mContactlessEncoderAvailable = false;
};

}  // namespace tavrin
