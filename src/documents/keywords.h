// The printer's words for the values of the enumerations.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "documents/enums.h"

namespace tavrin {

template <class Enum>
struct Keyword {
  Enum value;
  std::string_view word;
};

template <class Enum, std::size_t Size>
constexpr std::string_view keywordOr(const Keyword<Enum> (&table)[Size], Enum value,
                                     std::string_view otherwise) {
  const auto* row = std::ranges::find(table, value, &Keyword<Enum>::value);
  return row != std::end(table) ? row->word : otherwise;
}

// A value that the table doesn't list gets the word of its first row.
template <class Enum, std::size_t Size>
constexpr std::string_view keyword(const Keyword<Enum> (&table)[Size], Enum value) {
  return keywordOr(table, value, table[0].word);
}

// Likewise the value itself, or that of the first row.
template <class Enum, std::size_t Size>
constexpr Enum listedValue(const Keyword<Enum> (&table)[Size], Enum value) {
  return keywordOr(table, value, "").empty() ? table[0].value : value;
}

// The other way round: a word that the table doesn't list stands for the value of its first row.
template <class Enum, std::size_t Size>
constexpr Enum valueOfKeyword(const Keyword<Enum> (&table)[Size], std::string_view word) {
  const auto* row = std::ranges::find(table, word, &Keyword<Enum>::word);
  return row != std::end(table) ? row->value : table[0].value;
}

inline constexpr Keyword<DestinationType> kDestinationWords[] = {
    {DestinationType::Eject, "eject"},
    {DestinationType::Reject, "reject"},
    {DestinationType::Hold, "hold"},
    {DestinationType::Feeder, "feeder"},
    {DestinationType::LaminatorTop, "lam_top"},
    {DestinationType::LaminatorBottom, "lam_bottom"},
    {DestinationType::LaminatorBoth, "lam_both"},
    {DestinationType::LaminatorNone, "lam_none"},
    {DestinationType::LaminatorAny, "lam_any"},
};

inline constexpr Keyword<SharpnessLevel> kSharpnessWords[] = {
    {SharpnessLevel::Off, "off"},
    {SharpnessLevel::Normal, "normal"},
    {SharpnessLevel::High, "high"},
    {SharpnessLevel::Low, "low"},
};

inline constexpr Keyword<PrintType> kPrintTypeWords[] = {
    {PrintType::Color, "color"},
    {PrintType::MonoUV, "monouv"},
    {PrintType::MonoK, "monok"},
    {PrintType::Overlay, "overlay"},
    {PrintType::GrayUV, "grayuv"},
    {PrintType::GrayDye, "graydye"},
    {PrintType::MonoKNoPanels, "monok_nopanels"},
    {PrintType::Inhibit, "inhibit"},
    {PrintType::Helper, "helper"},
    {PrintType::WhiteResin, "monox"},
    {PrintType::MonoG, "monog"},
    {PrintType::GrayG, "grayg"},
};

inline constexpr Keyword<GraphicType> kGraphicTypeWords[] = {
    {GraphicType::BMP, "bmp"},
    {GraphicType::RedPlane, "redplane"},
    {GraphicType::GreenPlane, "greenplane"},
    {GraphicType::BluePlane, "blueplane"},
    {GraphicType::GrayPlane, "grayplane"},
    {GraphicType::MonoPlane, "monoplane"},
};

inline constexpr Keyword<SmartCardType> kSmartCardWords[] = {
    {SmartCardType::None, "none"},     {SmartCardType::Contact, "contact"},
    {SmartCardType::MIFARE, "mifare"}, {SmartCardType::UHF, "uhf"},
    {SmartCardType::FeliCa, "felica"}, {SmartCardType::Other, "other"},
};

inline constexpr Keyword<MagEncodingType> kMagEncodingWords[] = {
    {MagEncodingType::ISO, "iso"},       {MagEncodingType::AAMVA, "aamva"},
    {MagEncodingType::JIS, "jis"},       {MagEncodingType::Custom, "custom"},
    {MagEncodingType::Binary, "binary"},
};

inline constexpr Keyword<MagDataFormat> kMagDataFormatWords[] = {
    {MagDataFormat::Ascii, "ascii"},
    {MagDataFormat::Hex, "hex"},
};

inline constexpr Keyword<ErrorControlLevel> kErrorControlWords[] = {
    {ErrorControlLevel::None, "none"},
    {ErrorControlLevel::Medium, "med"},
    {ErrorControlLevel::High, "high"},
};

inline constexpr Keyword<OCPLanguage> kLanguageWords[] = {
    {OCPLanguage::English, "English"},       {OCPLanguage::French, "French"},
    {OCPLanguage::Spanish, "Spanish"},       {OCPLanguage::German, "German"},
    {OCPLanguage::Portuguese, "Portuguese"}, {OCPLanguage::Italian, "Italian"},
};

}  // namespace tavrin
