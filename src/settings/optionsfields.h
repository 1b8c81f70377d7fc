#pragma once
// The options dialog's eight fields and three check boxes as plain data, with the rules that
// run on every change of a field. The dialog shows this model; loading the settings file
// fills it the same way typing does, so both go through the same rules.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace fg {

// Edit1 .. Edit8
enum OptionsField : int {
    ofVon = 0,
    ofBis = 1,
    ofGenauigkeit = 2,  // the precision exponent, -20 .. -1
    ofXMin = 3,
    ofXMax = 4,
    ofYMin = 5,
    ofYMax = 6,
    ofSchrittweite = 7,
};
inline constexpr int OptionsFieldCount = 8;

// CheckBox1 .. CheckBox3
enum OptionsCheck : int {
    ocAutoZoom = 0,
    ocCenterOrigin = 1,  // "Nullpunkt mitteln"
    ocKeepRatio = 2,     // "Verhältnisse wahren"
};
inline constexpr int OptionsCheckCount = 3;

// The designed texts of the fields, Edit1 .. Edit8.
inline constexpr std::array<std::string_view, OptionsFieldCount> DesignedFieldTexts = {
    "-100", "100", "-8", "-10", "10", "-10", "10", "1",
};

// What "von", "bis" and "schrittweite" may hold; a text with any other character becomes "0".
inline constexpr std::string_view DecimalFieldCharacters = "0123456789-,";

// Reads a whole number the forgiving way the fields always have: leading blanks, an optional
// sign, decimal digits or "$" and hexadecimal digits. A complete number gives its value;
// otherwise the digits read before the first one that does not fit count, without the sign
// (0 when there are none). "-" gives 0, "1,5" gives 1, "-5x" gives 5.
std::int32_t LenientWholeNumber(std::string_view text);

class OptionsFields {
public:
    OptionsFields();

    const std::string& text(int field) const { return texts_[field]; }
    // Sets the field's text; when it differs from the old one, the field's rule runs and may
    // rewrite this field (and, for von/bis, compare against the partner).
    void setText(int field, std::string_view text);

    bool checked(int box) const { return checked_[box]; }
    void setChecked(int box, bool on);

    // GroupBox2 (the manual window) and CheckBox2: both shown at first, then following
    // CheckBox1 from its first change on.
    bool manualWindowVisible() const { return manualWindowVisible_; }
    bool centerOriginVisible() const { return centerOriginVisible_; }

    // A von or bis text that is no decimal number when the rule compares them; the message
    // is the conversion error the user sees. Without a handler the error passes silently.
    std::function<void(const std::string& message)> onConversionError;
    // Every change of a field's text, the rules' own rewrites included.
    std::function<void(int field)> onTextChanged;

private:
    void changed(int field);
    void vonBisRule(int field);
    void precisionRule();
    void lowerBoundRule(int field, int partner);
    void upperBoundRule(int field, int partner);
    bool replaceForeignCharacters(int field);

    std::array<std::string, OptionsFieldCount> texts_;
    std::array<bool, OptionsCheckCount> checked_{};
    bool manualWindowVisible_ = true;
    bool centerOriginVisible_ = true;
};

}  // namespace fg
