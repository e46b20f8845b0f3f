#pragma once
// Numbers shown whole. A line of text and numbers shows every number in its
// designed fixed format ("%14.10f") where the line fits its place; otherwise
// each number that overflows its field is shown in the Delphi-style exponent
// form with as many significant digits as its fixed form (at most the 15 of
// the general format), so a number is never cut and never widens its window.
#include <QLabel>

#include <string>
#include <variant>
#include <vector>

class QPlainTextEdit;

namespace plendor {

// A number in a "%<Width>.<Decimals>f" field.
struct TFixedNumber {
    double Value;
    int Width;
    int Decimals;
};

using TLinePiece = std::variant<std::string, TFixedNumber>;
using TNumberLine = std::vector<TLinePiece>;

// A fitness as the windows show it, "%14.10f".
inline TFixedNumber Fitness(double value) { return {value, 14, 10}; }
// A fitness whose exponent form is as wide as any fitness's, for sizing labels.
inline constexpr double WidestFitness = -8.88888888888888e307;

// The number in its designed format, and in exponent form ("-1.00000000000000E+030").
std::string FixedText(const TFixedNumber& number);
std::string ExponentText(const TFixedNumber& number);

// The line as it is shown in `width` pixels of text in `metrics`.
QString FittedLine(const TNumberLine& line, const QFontMetrics& metrics, int width);
// The line as a memo shows it: fitted to the width its lines have now.
QString FittedLine(const TNumberLine& line, const QPlainTextEdit& memo);

// A one-line label of text and numbers: never narrower than its widest line
// in exponent form, so whatever it shows fits; text() is what it shows.
class TNumberLabel : public QLabel {
public:
    explicit TNumberLabel(const QString& text, QWidget* parent = nullptr);

    void SetLine(TNumberLine line);
    // The label is at least as wide as this line with every long number in
    // exponent form.
    void SetWidestLine(TNumberLine line);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    int TextWidth() const;
    void Refit();

    TNumberLine Line_;
    TNumberLine Widest_;
};

}  // namespace plendor
