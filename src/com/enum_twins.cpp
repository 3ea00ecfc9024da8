// The layers below can't include the type library's header, so they have enumerations of their own.
// Values cross by a plain cast, which this file keeps honest.
#include <initializer_list>
#include <utility>

#include "com/com_class.h"
#include "documents/enums.h"
#include "link/enet/discovery.h"
#include "link/protocol/codes.h"

namespace tavrin {
namespace {

template <class Twin>
consteval bool same(std::initializer_list<std::pair<int, Twin>> values) {
  bool equal = true;
  for (const auto& [published, own] : values) equal = equal && published == static_cast<int>(own);
  return equal;
}

static_assert(same<IpVersion>({{::IPv4, IpVersion::V4}, {::IPv6, IpVersion::V6}}));
static_assert(same<EventLogLevel>({{::NoEvents, EventLogLevel::NoEvents},
                                   {::ErrorEvents, EventLogLevel::ErrorEvents},
                                   {::AlarmEvents, EventLogLevel::AlarmEvents},
                                   {::ErrorAlarmEvents, EventLogLevel::ErrorAlarmEvents}}));
static_assert(same<ReservationType>({{::ImmediateSession, ReservationType::Immediate},
                                     {::PendingSession, ReservationType::Pending}}));
static_assert(same<Side>({{::Front, Side::Front}, {::Back, Side::Back}}));
static_assert(same<PrintType>({{::Color, PrintType::Color},
                               {::MonoUV, PrintType::MonoUV},
                               {::MonoK, PrintType::MonoK},
                               {::Overlay, PrintType::Overlay},
                               {::GrayUV, PrintType::GrayUV},
                               {::GrayDye, PrintType::GrayDye},
                               {::Monok_NoPanels, PrintType::MonoKNoPanels},
                               {::Inhibit, PrintType::Inhibit},
                               {::Helper, PrintType::Helper},
                               {::WhiteResin, PrintType::WhiteResin},
                               {::MonoG, PrintType::MonoG},
                               {::GrayG, PrintType::GrayG}}));
static_assert(same<GraphicType>({{::BMP, GraphicType::BMP},
                                 {::RedPlane, GraphicType::RedPlane},
                                 {::GreenPlane, GraphicType::GreenPlane},
                                 {::BluePlane, GraphicType::BluePlane},
                                 {::GrayPlane, GraphicType::GrayPlane},
                                 {::MonoPlane, GraphicType::MonoPlane},
                                 {::NA, GraphicType::NA}}));
static_assert(same<PanelDirection>({{::AdvancePanel, PanelDirection::AdvancePanel},
                                    {::ReversePanel, PanelDirection::ReversePanel}}));
static_assert(same<PanelCount>({{::OnePanel, PanelCount::OnePanel},
                                {::TwoPanels, PanelCount::TwoPanels}}));
static_assert(same<Orientation>({{::Portrait, Orientation::Portrait},
                                 {::Landscape, Orientation::Landscape}}));
static_assert(same<Rotation>({{::Rotate_0, Rotation::Rotate0},
                              {::Rotate_180, Rotation::Rotate180}}));
static_assert(same<SharpnessLevel>({{::Off, SharpnessLevel::Off},
                                    {::Normal, SharpnessLevel::Normal},
                                    {::High, SharpnessLevel::High},
                                    {::Low, SharpnessLevel::Low}}));
static_assert(same<KPanelOptimization>({{::Text, KPanelOptimization::Text},
                                        {::Barcode, KPanelOptimization::Barcode},
                                        {::Mixed, KPanelOptimization::Mixed},
                                        {::Photo, KPanelOptimization::Photo}}));
static_assert(same<MonoConvType>({{::MonoDiffusion, MonoConvType::Diffusion},
                                  {::MonoHalftone, MonoConvType::Halftone},
                                  {::MonoBarcode, MonoConvType::Barcode},
                                  {::MonoText, MonoConvType::Text}}));
static_assert(same<PrintOptimizationMode>({{::Quality, PrintOptimizationMode::Quality},
                                           {::Speed, PrintOptimizationMode::Speed}}));
static_assert(same<FeederSource>({{::ATMSlot, FeederSource::ATMSlot},
                                  {::CardFeeder, FeederSource::CardFeeder},
                                  {::Internal, FeederSource::Internal},
                                  {::AutoDetect, FeederSource::AutoDetect}}));
static_assert(same<DestinationType>({{::Eject, DestinationType::Eject},
                                     {::Reject, DestinationType::Reject},
                                     {::Hold, DestinationType::Hold},
                                     {::Feeder, DestinationType::Feeder},
                                     {::LaminatorTop, DestinationType::LaminatorTop},
                                     {::LaminatorBottom, DestinationType::LaminatorBottom},
                                     {::LaminatorBoth, DestinationType::LaminatorBoth},
                                     {::LaminatorNone, DestinationType::LaminatorNone},
                                     {::LaminatorAny, DestinationType::LaminatorAny}}));
static_assert(same<DataSource>({{::NoData, DataSource::NoData},
                                {::Track1Data, DataSource::Track1Data},
                                {::Track2Data, DataSource::Track2Data},
                                {::Track3Data, DataSource::Track3Data},
                                {::BarcodeData, DataSource::BarcodeData}}));
static_assert(same<SmartCardType>({{::None, SmartCardType::None},
                                   {::Contact, SmartCardType::Contact},
                                   {::MIFARE, SmartCardType::MIFARE},
                                   {::UHF, SmartCardType::UHF},
                                   {::FeliCa, SmartCardType::FeliCa},
                                   {::Other, SmartCardType::Other}}));
static_assert(same<MagCoercivity>({{::HighCo, MagCoercivity::HighCo},
                                   {::LowCo, MagCoercivity::LowCo}}));
static_assert(same<MagEncodingType>({{::ISO, MagEncodingType::ISO},
                                     {::AAMVA, MagEncodingType::AAMVA},
                                     {::JIS, MagEncodingType::JIS},
                                     {::Custom, MagEncodingType::Custom},
                                     {::Binary, MagEncodingType::Binary}}));
static_assert(same<MagDataFormat>({{::Ascii, MagDataFormat::Ascii}, {::Hex, MagDataFormat::Hex}}));
static_assert(same<MagTrackNumber>({{::MagTrack1, MagTrackNumber::Track1},
                                    {::MagTrack2, MagTrackNumber::Track2},
                                    {::MagTrack3, MagTrackNumber::Track3}}));
static_assert(same<MagDataCharParity>({{::Odd, MagDataCharParity::Odd},
                                       {::Even, MagDataCharParity::Even}}));
static_assert(same<EncryptionType>({{::NoEncryption, EncryptionType::NoEncryption},
                                    {::AES, EncryptionType::AES}}));
static_assert(same<BoolType>({{::False_BT, BoolType::False},
                              {::True_BT, BoolType::True},
                              {::NoChange, BoolType::NoChange}}));
static_assert(same<TransferType>({{::SingleSided, TransferType::SingleSided},
                                  {::DualSided, TransferType::DualSided}}));
static_assert(same<ReportType>({{::General, ReportType::Capabilities},
                                {::MediaType, ReportType::Media}}));
static_assert(same<MemoryType>({{::MemFlash, MemoryType::Flash}, {::MemRAM, MemoryType::RAM}}));
static_assert(same<ErrorControlLevel>({{::EC_High, ErrorControlLevel::High},
                                       {::EC_Medium, ErrorControlLevel::Medium},
                                       {::EC_None, ErrorControlLevel::None}}));
static_assert(same<USBSpeed>({{::FullSpeed, USBSpeed::FullSpeed},
                              {::HighSpeed, USBSpeed::HighSpeed}}));
static_assert(same<OCPLanguage>({{::English, OCPLanguage::English},
                                 {::French, OCPLanguage::French},
                                 {::Spanish, OCPLanguage::Spanish},
                                 {::German, OCPLanguage::German},
                                 {::Portuguese, OCPLanguage::Portuguese},
                                 {::Italian, OCPLanguage::Italian}}));
static_assert(same<OCPButton>({{::LeftButton, OCPButton::Left},
                               {::MiddleButton, OCPButton::Middle},
                               {::RightButton, OCPButton::Right}}));
static_assert(same<WirelessSecurityType>({{::Open, WirelessSecurityType::Open},
                                          {::WEP40, WirelessSecurityType::WEP40},
                                          {::WEP104, WirelessSecurityType::WEP104},
                                          {::WPA, WirelessSecurityType::WPA},
                                          {::WPA2, WirelessSecurityType::WPA2}}));
static_assert(same<WirelessCryptoType>({{::NoCrypto, WirelessCryptoType::NoCrypto},
                                        {::RC4, WirelessCryptoType::RC4},
                                        {::TKIP, WirelessCryptoType::TKIP},
                                        {::CCMP, WirelessCryptoType::CCMP}}));

}  // namespace
}  // namespace tavrin
