#pragma once
// The options dialog's eight fields and three check boxes as plain data, with the rules that
// run on every change of a field. The dialog shows this model; loading the settings file
// fills it the same way typing does, so both go through the same rules.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace fg {

// Edit1 .. Edit8
enum class OptionsField : int {
    Von,
    Bis,
    Genauigkeit,  // the precision exponent, -20 .. -1
    XMin,
    XMax,
    YMin,
    YMax,
    Schrittweite,
};
inline constexpr int OptionsFieldCount = 8;
inline constexpr std::array<OptionsField, OptionsFieldCount> AllOptionsFields = {
    OptionsField::Von,  OptionsField::Bis,  OptionsField::Genauigkeit, OptionsField::XMin,
    OptionsField::XMax, OptionsField::YMin, OptionsField::YMax,        OptionsField::Schrittweite,
};

// CheckBox1 .. CheckBox3
enum class OptionsCheck : int {
    AutoZoom,
    CenterOrigin,  // "Nullpunkt mitteln"
    KeepRatio,     // "Verhältnisse wahren"
};
inline constexpr int OptionsCheckCount = 3;
inline constexpr std::array<OptionsCheck, OptionsCheckCount> AllOptionsChecks = {
    OptionsCheck::AutoZoom, OptionsCheck::CenterOrigin, OptionsCheck::KeepRatio};

// The place of a field or box in arrays that hold one entry for each, in the dialog's order.
constexpr std::size_t IndexOf(OptionsField field) { return static_cast<std::size_t>(field); }
constexpr std::size_t IndexOf(OptionsCheck box) { return static_cast<std::size_t>(box); }

// One entry for each field (or box), looked up by the field itself.
template <class Key, class T, std::size_t N>
struct PerOption {
    std::array<T, N> items;

    constexpr T& operator[](Key key) { return items[IndexOf(key)]; }
    constexpr const T& operator[](Key key) const { return items[IndexOf(key)]; }
    constexpr auto begin() const { return items.begin(); }
    constexpr auto end() const { return items.end(); }
};
template <class T>
using PerField = PerOption<OptionsField, T, OptionsFieldCount>;
template <class T>
using PerCheck = PerOption<OptionsCheck, T, OptionsCheckCount>;

// The designed texts of the fields, Edit1 .. Edit8.
inline constexpr PerField<std::string_view> DesignedFieldTexts = {{
    "-100", "100", "-8", "-10", "10", "-10", "10", "1",
}};

// What "von", "bis" and "schrittweite" may hold; a text with any other character becomes "0".
inline constexpr std::string_view DecimalFieldCharacters = "0123456789-,";

// Reads a whole number the forgiving way the fields always have: leading blanks, an optional
// sign, decimal digits or "$" and hexadecimal digits. A complete number gives its value;
// otherwise the digits read before the first one that does not fit count, without the sign
// (0 when there are none). "-" gives 0, "1,5" gives 1, "-5x" gives 5.
std::int32_t LenientWholeNumber(std::string_view text);

class OptionsFields;

// Whether `text` is a whole number of the field's kind as the user would finish it: a decimal
// number with "," for von, bis and schrittweite, a whole number (as LenientWholeNumber reads a
// complete one) for the others. "", "-", "1," and a minus before nothing but zeros ("-0",
// "-0,") are not, as they are the beginnings of other numbers.
bool IsCompleteNumber(OptionsField field, std::string_view text);

// What keeps the field's text from being taken as it stands, in German, or nothing: a text
// that is not a complete number, a precision outside -20..-1, a bound beyond its partner
// (von above bis, xmin above xmax, ymin above ymax; both fields of the pair are named).
// The step width and the manual window's extent are CheckAnalysisFields' and
// CheckPlotFields' business.
std::optional<std::string> TypedTextProblem(const OptionsFields& fields, OptionsField field);

class OptionsFields {
public:
    OptionsFields();

    const std::string& text(OptionsField field) const { return texts_[field]; }
    // Sets the field's text; when it differs from the old one, the field's rule runs and may
    // rewrite this field (and, for von/bis, compare against the partner).
    void setText(OptionsField field, std::string_view text);
    // The user's own text, however it came in (keys, the clipboard, a screen reader, a program
    // driving the window): kept exactly as it is, since the user may still be typing it ("-"
    // on the way to "-5"). No rule rewrites it; TypedTextProblem says what is wrong with it.
    void enterText(OptionsField field, std::string_view text);
    // Runs the field's rule on the text it holds, as setText would have; for a text the user
    // has finished with.
    void applyRule(OptionsField field);

    bool checked(OptionsCheck box) const { return checked_[box]; }
    void setChecked(OptionsCheck box, bool on);

    // GroupBox2 (the manual window) and CheckBox2 follow CheckBox1, from the start: the group
    // takes the room where CheckBox2 would stand, so the two are never shown together.
    bool manualWindowVisible() const { return manualWindowVisible_; }
    bool centerOriginVisible() const { return centerOriginVisible_; }

    // A von or bis text that is no decimal number when the rule compares them; the message
    // is the conversion error the user sees. Without a handler the error passes silently.
    std::function<void(const std::string& message)> onConversionError;
    // Every change of a field's text, the rules' own rewrites included.
    std::function<void(OptionsField field)> onTextChanged;

private:
    void changed(OptionsField field);
    void vonBisRule(OptionsField field);
    void precisionRule();
    void lowerBoundRule(OptionsField field, OptionsField partner);
    void upperBoundRule(OptionsField field, OptionsField partner);
    bool replaceForeignCharacters(OptionsField field);

    PerField<std::string> texts_;
    PerCheck<bool> checked_{};
    bool manualWindowVisible_ = true;
    bool centerOriginVisible_ = false;
};

}  // namespace fg
