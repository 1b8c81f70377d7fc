/*
 * Holds the options dialog's field texts and check boxes and runs each field's rule when its text
 * changes. setText stores the text and calls the field's rule, and a rule may call setText again
 * on this or another field. That recursion ends because setText returns when the text is
 * unchanged. enterText stores text without any rule, and applyRule runs the rule later.
 * LenientWholeNumber reads whole numbers the forgiving way the rules use, while IsCompleteNumber
 * and TypedTextProblem judge unfinished typing without changing it.
 */
#include "settings/optionsfields.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "platform/numtext.h"

namespace fg {

namespace {

// The 32-bit bounds are held as 64-bit values so that m - 1, m + 1 and negation cannot overflow
// before the result is clamped.
constexpr std::int64_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Decimal(std::int64_t n) { return std::to_string(n); }

std::optional<double> DecimalValue(const std::string& text) { return ReadDecimal(text, ','); }

}  // namespace

std::int32_t LenientWholeNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const bool hex = i < text.size() && text[i] == '$';
    if (hex) ++i;

    // A digit that would carry the number past 32 bits does not fit, like any other character.
    const std::uint64_t limit = hex ? 0xFFFFFFFFu : (negative ? 2147483648u : 2147483647u);
    const std::uint64_t base = hex ? 16 : 10;
    std::uint64_t value = 0;
    int digits = 0;
    while (i < text.size()) {
        const int d = hex ? HexDigit(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
        // The check comes before the digit is taken, and value never exceeds limit, so value * 16
        // + 15 stays within 64 bits. For example, "99999999999" stops after nine digits, because
        // the tenth would pass 2147483647.
        if (d < 0 || value * base + static_cast<std::uint64_t>(d) > limit) break;
        value = value * base + static_cast<std::uint64_t>(d);
        ++digits;
        ++i;
    }

    if (digits > 0 && i == text.size()) {
        // Hex reads the 32-bit pattern as signed, so "$FFFFFFFF" gives -1 and "-$FFFFFFFF" gives
        // 1.
        std::int64_t n = hex ? static_cast<std::int64_t>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)))
                             : static_cast<std::int64_t>(value);
        if (negative) n = -n;
        // The clamp matters when "-$80000000" negates -2147483648 to 2147483648, which becomes
        // kIntMax.
        return static_cast<std::int32_t>(std::clamp(n, kIntMin, kIntMax));
    }
    // This is the incomplete case, where the sign is ignored. A hex prefix can exceed kIntMax,
    // hence the min, so "$FFFFFFFFF" gives 2147483647.
    return static_cast<std::int32_t>(std::min<std::uint64_t>(value, static_cast<std::uint64_t>(kIntMax)));
}

OptionsFields::OptionsFields() {
    // The designed texts are set directly, so no rule runs at construction.
    for (OptionsField f : AllOptionsFields) texts_[f] = std::string(DesignedFieldTexts[f]);
}

void OptionsFields::setText(OptionsField field, std::string_view text) {
    // Returning on an equal text is what ends the rules' recursion.
    if (texts_[(field)] == text) return;
    texts_[(field)] = std::string(text);
    // Observers see the text as given before the rule runs, and then any rewrite as a second
    // change.
    if (onTextChanged) onTextChanged(field);
    changed(field);
}

void OptionsFields::enterText(OptionsField field, std::string_view text) {
    if (texts_[field] == text) return;
    texts_[field] = std::string(text);
    if (onTextChanged) onTextChanged(field);
}

void OptionsFields::applyRule(OptionsField field) { changed(field); }

namespace {

bool IsDecimalField(OptionsField field) {
    return field == OptionsField::Von || field == OptionsField::Bis || field == OptionsField::Schrittweite;
}

// A minus before nothing but zeros (and a comma) is on its way to a negative number.
bool IsSignedZero(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos || text[first] != '-') return false;
    const auto rest = text.substr(first + 1);
    // For example, "-0,0" and "- 0" count, but "-" alone does not, since its rest is empty.
    return rest.find_first_not_of("0, ") == std::string_view::npos;
}

// LenientWholeNumber's complete case: blanks, a sign, digits or "$" and hex digits, to the
// end, within 32 bits (beyond them the reading cuts digits off, which is not the number typed).
bool IsWholeNumberText(std::string_view text) {
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos) return false;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
    const bool hex = i < text.size() && text[i] == '$';
    if (hex) ++i;
    // A sign or "$" with no digits after it is not complete.
    if (i == text.size()) return false;
    const std::uint64_t limit = hex ? 0xFFFFFFFFu : (negative ? 2147483648u : 2147483647u);
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const int d = hex ? HexDigit(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
        if (d < 0) return false;
        value = value * (hex ? 16u : 10u) + static_cast<std::uint64_t>(d);
        // Unlike LenientWholeNumber, a number that passes 32 bits is rejected rather than cut
        // short.
        if (value > limit) return false;
    }
    return true;
}

}  // namespace

bool IsCompleteNumber(OptionsField field, std::string_view text) {
    if (IsSignedZero(text)) return false;
    if (!IsDecimalField(field)) return IsWholeNumberText(text);
    if (text.find_first_not_of(DecimalFieldCharacters) != std::string_view::npos) return false;
    // A trailing comma counts as unfinished, whatever ReadDecimal would make of it.
    if (text.empty() || text.back() == ',') return false;
    return ReadDecimal(text, ',').has_value();
}

std::optional<std::string> TypedTextProblem(const OptionsFields& fields, OptionsField field) {
    const std::string& text = fields.text(field);
    if (!IsCompleteNumber(field, text)) {
        if (IsDecimalField(field)) return "kein Dezimalwert (erwartet wird eine Zahl wie -2,5)";
        if (field == OptionsField::Genauigkeit) return "keine ganze Zahl (erwartet wird eine ganze Zahl von -20 bis -1)";
        return "keine ganze Zahl (erwartet wird eine ganze Zahl wie -5)";
    }
    if (field == OptionsField::Genauigkeit) {
        const std::int32_t n = LenientWholeNumber(text);
        if (n < -20 || n > -1) return "erlaubt sind die ganzen Zahlen von -20 bis -1";
        return std::nullopt;
    }
    struct Pair {
        OptionsField low, high;
        const char *lowName, *highName;
    };
    static constexpr Pair pairs[] = {{OptionsField::Von, OptionsField::Bis, "von", "bis"},
                                     {OptionsField::XMin, OptionsField::XMax, "xmin", "xmax"},
                                     {OptionsField::YMin, OptionsField::YMax, "ymin", "ymax"}};
    for (const Pair& pair : pairs) {
        if (field != pair.low && field != pair.high) continue;
        const std::string& low = fields.text(pair.low);
        const std::string& high = fields.text(pair.high);
        // A pair with an unfinished text is not compared; that text's own problem is reported for
        // its field.
        if (!IsCompleteNumber(pair.low, low) || !IsCompleteNumber(pair.high, high)) return std::nullopt;
        // Both texts passed IsCompleteNumber, whose last check for decimal fields is that
        // ReadDecimal has a value, so the dereferences hold values.
        const bool crossed = IsDecimalField(field) ? *ReadDecimal(low, ',') > *ReadDecimal(high, ',')
                                                   : LenientWholeNumber(low) > LenientWholeNumber(high);
        if (!crossed) return std::nullopt;
        // For example, xmin "5" with xmax "3" gives "xmin (5) darf nicht größer als xmax (3)
        // sein".
        return std::string(pair.lowName) + " (" + low + ") darf nicht größer als " + pair.highName + " (" + high +
               ") sein";
    }
    return std::nullopt;
}

void OptionsFields::setChecked(OptionsCheck box, bool on) {
    if (checked_[(box)] == on) return;
    checked_[(box)] = on;
    // Visibility changes only when AutoZoom actually flips. The defaults (unchecked, window shown,
    // CenterOrigin hidden) already agree with each other.
    if (box == OptionsCheck::AutoZoom) {
        manualWindowVisible_ = !on;
        centerOriginVisible_ = on;
    }
}

void OptionsFields::changed(OptionsField field) {
    switch (field) {
    case OptionsField::Von:
    case OptionsField::Bis: vonBisRule(field); break;
    case OptionsField::Genauigkeit: precisionRule(); break;
    case OptionsField::XMin: lowerBoundRule(OptionsField::XMin, OptionsField::XMax); break;
    case OptionsField::XMax: upperBoundRule(OptionsField::XMax, OptionsField::XMin); break;
    case OptionsField::YMin: lowerBoundRule(OptionsField::YMin, OptionsField::YMax); break;
    case OptionsField::YMax: upperBoundRule(OptionsField::YMax, OptionsField::YMin); break;
    case OptionsField::Schrittweite: replaceForeignCharacters(OptionsField::Schrittweite); break;
    default: break;
    }
}

// True when the text held a character other than digits, "-" and ","; the field then
// reads "0", whose own change has already run the rule.
bool OptionsFields::replaceForeignCharacters(OptionsField field) {
    const bool foreign = texts_[(field)].find_first_not_of(DecimalFieldCharacters) != std::string::npos;
    // setText re-enters the rule for this field, which now finds no foreign character and runs in
    // full. The caller is told to stop so the rule does not run twice.
    if (foreign) setText(field, "0");
    return foreign;
}

void OptionsFields::vonBisRule(OptionsField field) {
    if (replaceForeignCharacters(field)) return;
    const auto von = DecimalValue(texts_[(OptionsField::Von)]);
    // Bis is read only when von converts, so a bad von is the one reported.
    const auto bis = von ? DecimalValue(texts_[(OptionsField::Bis)]) : std::nullopt;
    if (!von || !bis) {
        const std::string& bad = von ? texts_[(OptionsField::Bis)] : texts_[(OptionsField::Von)];
        if (onConversionError) onConversionError("'" + bad + "' ist kein gültiger Gleitkommawert");
        return;
    }
    // The changed field takes its partner's text. For example, typing von "5" against bis "3"
    // makes von "3", and the nested rule then finds the two equal.
    if (field == OptionsField::Von && *von > *bis) setText(OptionsField::Von, texts_[(OptionsField::Bis)]);
    if (field == OptionsField::Bis && *bis < *von) setText(OptionsField::Bis, texts_[(OptionsField::Von)]);
}

void OptionsFields::precisionRule() {
    // For example, "-25" becomes "-20", and "x" reads 0 and becomes "-1". Writing the number back
    // also normalises texts such as " -8" to "-8".
    const std::int32_t n = std::clamp<std::int32_t>(LenientWholeNumber(texts_[(OptionsField::Genauigkeit)]), -20, -1);
    setText(OptionsField::Genauigkeit, Decimal(n));
}

void OptionsFields::lowerBoundRule(OptionsField field, OptionsField partner) {
    std::int64_t n = LenientWholeNumber(texts_[(field)]);
    const std::int64_t m = LenientWholeNumber(texts_[(partner)]);
    // The bound moves to one below its partner. For example, xmin 12 against xmax 10 becomes 9.
    // When the partner is already INT32_MIN the two end up equal.
    if (n > m) n = std::max(m - 1, kIntMin);
    // This always writes the decimal form, so "$A" becomes "10". The nested run of the rule then
    // rewrites the same text and stops.
    setText(field, Decimal(n));
}

void OptionsFields::upperBoundRule(OptionsField field, OptionsField partner) {
    std::int64_t n = LenientWholeNumber(texts_[(field)]);
    const std::int64_t m = LenientWholeNumber(texts_[(partner)]);
    // This mirrors lowerBoundRule: xmax 5 against xmin 10 becomes 11, and at INT32_MAX the two end
    // up equal.
    if (n < m) n = std::min(m + 1, kIntMax);
    setText(field, Decimal(n));
}

}  // namespace fg
