/*
 * Turns the words of funktiograph-cli's command line into CliOptions, checking each as it comes
 * and throwing CliUsageError with a German message at the first wrong one. ParseCliArguments walks
 * the words once. Each option word becomes an OptionArgument, which TakeIntegralOption tries first
 * and TakeOption otherwise. OptionArgument holds the loop's own index, so taking a value from the
 * next word moves the loop past that word. Checks that need every word, such as bounds without
 * --integral or exactly one formula, come after the loop, and --help or --version skip them.
 */
#include "cli/cliargs.h"

#include <charconv>
#include <string_view>

#include "platform/ascii.h"
#include "platform/numtext.h"

namespace fg {

namespace {

// The decimal point is always '.', whatever separator the output uses. A text ReadDecimal gives no
// value for becomes a usage error that names the option.
double Number(const std::string& option, const std::string& text) {
    const auto value = ReadDecimal(text, '.');
    if (!value)
        throw CliUsageError(option + " erwartet eine Zahl mit \".\" als Dezimalpunkt, nicht \"" + text + "\"");
    return *value;
}

// The name is compared in ASCII lower case, or as the index written by std::to_string: "Flaeche"
// and "0" both give AllIntegralKinds[0], while "00" or " 0" match nothing.
IntegralKind IntegralKindNamed(const std::string& text) {
    // In the order of IntegralKind; the number is the place in this list.
    static const char* const names[AllIntegralKinds.size()] = {"flaeche", "rotationsvolumen", "mantelflaeche",
                                                                "bogenlaenge"};
    const std::string name = AsciiLower(text);
    for (std::size_t k = 0; k < AllIntegralKinds.size(); ++k)
        if (name == names[k] || name == std::to_string(k)) return AllIntegralKinds[k];
    throw CliUsageError("unbekannte Integralart \"" + text +
                        "\" (flaeche, rotationsvolumen, mantelflaeche, bogenlaenge oder 0 bis 3)");
}

// from_chars must use up the whole text: "385" gives 385, but "385px" stops before "p" and "+5" is
// not read at all. whole is the entire --size value, so the message shows what the user typed.
int Pixels(const std::string& text, const std::string& whole) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > 10000)
        throw CliUsageError("--size erwartet BREITExHÖHE in Pixeln von 1 bis 10000, nicht \"" + whole + "\"");
    return value;
}

// One option of the command line and, on demand, its value: "--name=value" or "--name value".
class OptionArgument {
public:
    // name_ starts as the whole word. It is split at the first '=' only when the word begins with
    // "--": "--from=-1" gives the name "--from" and the value "-1", while "-h=x" stays one unknown
    // name. i_ refers to the caller's loop index.
    OptionArgument(const std::vector<std::string>& args, std::size_t& i) : args_(args), i_(i), name_(args[i]) {
        const std::string& arg = args[i];
        if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name_ = arg.substr(0, eq);
            inlineValue_ = arg.substr(eq + 1);
        }
    }

    const std::string& name() const { return name_; }
    // A value after '=' wins. Otherwise the next word is taken whatever it looks like, so "--from
    // -1" reads "-1" as the value, and ++i_ makes the caller's loop skip it.
    std::string value() {
        if (inlineValue_) return *inlineValue_;
        if (i_ + 1 >= args_.size()) throw CliUsageError(name_ + " braucht einen Wert");
        return args_[++i_];
    }
    // An option without a value.
    void flag() const {
        // Only a value written with '=' is refused; a following word is left for the loop to read
        // as the next argument.
        if (inlineValue_) throw CliUsageError(name_ + " nimmt keinen Wert");
    }

private:
    const std::vector<std::string>& args_;
    std::size_t& i_;
    std::string name_;
    std::optional<std::string> inlineValue_;
};

// The integral's bounds and tolerance; whether one was given is the caller's to check.
bool TakeIntegralOption(OptionArgument& option, CliOptions& options) {
    // Any other name returns false without taking a value, so the caller can pass the same option
    // on to TakeOption. Given twice, the later value wins: "--from 1 --from 2" keeps 2.
    const std::string& name = option.name();
    if (name == "--integral") {
        options.integralKind = IntegralKindNamed(option.value());
    } else if (name == "--from") {
        options.integralFrom = Number(name, option.value());
    } else if (name == "--to") {
        options.integralTo = Number(name, option.value());
    } else if (name == "--tolerance") {
        options.integralTolerance = Number(name, option.value());
    } else {
        return false;
    }
    return true;
}

// Repeated options keep their last value, except --at, which collects every point in the order
// given.
void TakeOption(OptionArgument& option, CliOptions& options) {
    const std::string& name = option.name();
    if (name == "--help" || name == "-h") {
        option.flag();
        options.help = true;
    } else if (name == "--version") {
        option.flag();
        options.version = true;
    } else if (name == "--settings") {
        options.settingsFile = option.value();
    } else if (name == "--report") {
        options.reportFile = option.value();
    } else if (name == "--table") {
        options.tableFile = option.value();
    } else if (name == "--values") {
        option.flag();
        options.values = true;
    } else if (name == "--at") {
        options.at.push_back(Number(name, option.value()));
    } else if (name == "--graph") {
        options.graphFile = option.value();
    } else if (name == "--size") {
        // The first 'x' or 'X' splits the value: "640x480" gives 640 and 480. In "640x480x2" the
        // height text "480x2" fails Pixels, since from_chars stops at the second 'x'.
        const std::string size = option.value();
        const auto x = size.find_first_of("xX");
        if (x == std::string::npos)
            throw CliUsageError("--size erwartet BREITExHÖHE in Pixeln von 1 bis 10000, nicht \"" + size + "\"");
        options.graphWidth = Pixels(size.substr(0, x), size);
        options.graphHeight = Pixels(size.substr(x + 1), size);
    } else if (name == "--worksheet") {
        options.worksheetFile = option.value();
    } else if (name == "--discussion") {
        option.flag();
        options.discussion = true;
    } else if (name == "--show-errors") {
        option.flag();
        options.showErrors = true;
    } else {
        // Only a single-dash word gets the hint, because a formula such as "-x^2" looks like a
        // short option.
        throw CliUsageError("unbekannte Option " + name +
                            (name.rfind("--", 0) == 0 ? "" : " (eine Formel, die mit \"-\" beginnt, steht hinter \"--\")"));
    }
}

}  // namespace

CliOptions ParseCliArguments(const std::vector<std::string>& args) {
    CliOptions options;
    std::vector<std::string> formulas;
    bool boundsGiven = false;

    // i can also be moved on inside OptionArgument::value, when an option takes the following
    // word.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") {
            // Every word after "--" is a formula, even ones that begin with '-'. The cast is
            // needed because iterator arithmetic takes a signed difference.
            formulas.insert(formulas.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
            break;
        }
        // A word shorter than two characters counts as a formula, so a lone "-" is one, unless an
        // option before it took it as its value.
        if (arg.size() < 2 || arg[0] != '-') {
            formulas.push_back(arg);
            continue;
        }
        OptionArgument option(args, i);
        // Only --from, --to and --tolerance count as bounds; --integral itself does not.
        if (TakeIntegralOption(option, options))
            boundsGiven = boundsGiven || option.name() != "--integral";
        else
            TakeOption(option, options);
    }

    // An unknown option still fails alongside --help, because it throws inside the loop. A missing
    // formula does not fail here.
    if (options.help || options.version) return options;
    // The check comes after the loop, so the order of the words does not matter: "--from 0
    // --integral flaeche" is accepted.
    if (boundsGiven && !options.integralKind)
        throw CliUsageError("--from, --to und --tolerance gelten nur zusammen mit --integral");
    if (formulas.empty()) throw CliUsageError("keine Formel angegeben");
    // The message names the second formula, the first word that was not expected.
    if (formulas.size() > 1) throw CliUsageError("mehr als eine Formel angegeben: \"" + formulas[1] + "\"");
    options.formula = formulas.front();
    return options;
}

std::string CliHelpText() {
    return R"HELP(Aufruf: funktiograph-cli [OPTIONEN] [--] FORMEL

Übersetzt FORMEL wie "Eingeben" im Funktiograph, bildet f', f'' und f''' und gibt
aus, was die Optionen verlangen, in dieser Reihenfolge. Berechnet wird nur, was
ausgegeben wird: Bericht, Arbeitsblatt und Kurvendiskussion brauchen alle fünf
Untersuchungen (Symmetrie, Nullstellen, Monotonie, Krümmung, Wertetabelle),
--values nur die
Wertetabelle, die übrigen Ausgaben keine davon. Es gelten die Einstellungen der
Einstellungsdatei.

  --report DATEI     der Ergebnisbericht, wie "=> Datei" ihn schreibt (Windows-1252,
                     CR LF); "-" für die Standardausgabe. Ohne jede Ausgabeoption
                     geht der Bericht auf die Standardausgabe.
  --table DATEI      die Wertetabellen-Datei, wie "Wertetabelle speichern" sie
                     schreibt; "-" für die Standardausgabe
  --values           die Wertetabelle des Fensters: je Stelle eine Zeile mit x, f(x),
                     f'(x), f''(x), f'''(x), durch Tabulatoren getrennt
  --at X             eine solche Zeile für die Stelle X (Dezimalpunkt "."); mehrfach
                     möglich
  --integral ART     das Integral wie "Berechnen" im Dialog "Integral berechnen";
                     ART: flaeche, rotationsvolumen, mantelflaeche, bogenlaenge oder
                     0 bis 3; die Grenzen werden vorher geordnet
    --from A         untere Grenze (Vorgabe -5)
    --to B           obere Grenze (Vorgabe 5)
    --tolerance T    relative Genauigkeit (Vorgabe 0.001)
  --graph DATEI      das Bild des Graphen als BMP, bei der Endung .png als PNG;
                     "-" für die Standardausgabe (BMP)
  --size BxH         Breite und Höhe des Bildes in Pixeln (Vorgabe 385x385)
  --worksheet DATEI  das Arbeitsblatt als PDF (A4): Formeln, Symmetrie, Nullstellen,
                     Monotonie, Krümmung, der Graph in 385x385 als Vektorgrafik und
                     die Wertetabelle bis 201 Stützstellen; "-" für die
                     Standardausgabe
  --discussion       die Kurvendiskussion als Text: Definitionsbereich, Symmetrie,
                     Verhalten an den Rändern und Polen, Asymptoten, Schnittpunkte
                     mit den Achsen (mit Vielfachheit), Extrem- und Wendepunkte
                     (mit Wendetangente)

Weitere Optionen:
  --settings DATEI   die Einstellungsdatei (Vorgabe: $XDG_CONFIG_HOME/fgraph.ini,
                     sonst ~/.config/fgraph.ini); eine fehlende Datei, eine über
                     1 MB oder keine gewöhnliche Datei (Pipe, Gerät) heißt: alle
                     Vorgabewerte
  --show-errors      jede Fehlermeldung der Auswertung (Definitionslücken) sofort auf
                     der Standardfehlerausgabe zeigen; ohne die Option bleiben sie stumm
  --help, -h         diese Hilfe
  --version          die Versionsnummer

Ist die Standardausgabe ein Terminal, erscheinen Bericht, Wertetabellen-Datei und
Kurvendiskussion dort in UTF-8 mit einfachen Zeilenenden, damit "fällt" und
"Krümmung" richtig zu lesen sind. In eine Datei oder Pipe umgeleitet bleiben es
genau die Bytes der Dateien (Windows-1252, CR LF); Zeichen, die Windows-1252
fehlen, schreibt die Kurvendiskussion dann aus ("->" für "→", "unendlich" für "∞").

Zahlen in der Ausgabe folgen dem Gebietsschema aus LC_ALL, LC_NUMERIC oder LANG.
Eine Formel, die mit "-" beginnt, steht hinter "--".

Rückgabewert: 0 fertig; 1 ein Gleitkommafehler oder ein Dateifehler hat die Arbeit
beendet; 2 falsche Argumente oder die Formel wurde abgelehnt.

Beispiele:
  funktiograph-cli -- "x^2"
  funktiograph-cli --report bericht.txt --table tabelle.txt "sin(x)"
  funktiograph-cli --integral flaeche --from 0 --to 3.14159 "sin(x)"
  funktiograph-cli --worksheet kurvendiskussion.pdf "x^3-3*x"
  funktiograph-cli --discussion -- "(x+1)/(x-2)"
)HELP";
}

}  // namespace fg
