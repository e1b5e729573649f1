// Arithmetic, register and memory rules.

#include "cells/arithmetic_rules.h"

#include "cells/prompt_fields.h"
#include "cells/rule_dispatch.h"
#include "cells/rules_engine.h"
#include "common/app_error.h"
#include "common/number_text.h"
#include "common/text_utils.h"
#include "databook/number_converters.h"

#include <cmath>
#include <optional>

namespace ff {

namespace {

using Result = std::optional<QString>;

// Every computed result passes through here: an infinite result is an
// overflow, as the platform's arithmetic raised one.
double Checked(double value)
{
    if (!std::isfinite(value))
        RaiseError(err::Overflow);
    return value;
}

QString Number(double value) { return NumberText(Checked(value)); }
QString Plain(double value) { return DoubleToText(Checked(value)); }

// Division with the zero divisor giving "".
QString Divided(double dividend, double divisor, QString (*write)(double))
{
    if (divisor == 0)
        return QString();
    return write(dividend / divisor);
}

QString Field(RuleCall& c, const QString& prompt) { return ReadPromptFieldWithRules(c.text, prompt, c.kind); }

double Register(const QString& value) { return CDouble(value); }

// Memory position chosen by a parameter (CInteger: "1.5" is 2, "abc" is 0);
// outside 0..100 raises error 9.
QString& Position(const QString& parameter) { return MemoryPosition(CInteger(parameter)); }

} // namespace

double RuleNumber(const QString& text) { return Val(KeepNumberChars(text)); }

void RegisterArithmeticRules()
{
    // From the text and the first parameter.
    RegisterTextRule("MULTIPLY BY NUMBER",
                 [](RuleCall& c) -> Result { return Number(RuleNumber(c.text) * RuleNumber(c.P1)); });
    RegisterTextRule("DIVIDE BY A NUMBER",
                 [](RuleCall& c) -> Result { return Divided(RuleNumber(c.text), RuleNumber(c.P1), Number); });
    RegisterTextRule("SUBTRACT BY NUMBER",
                 [](RuleCall& c) -> Result { return Number(RuleNumber(c.text) - RuleNumber(c.P1)); });
    RegisterTextRule("ADD BY NUMBER",
                 [](RuleCall& c) -> Result { return Number(RuleNumber(c.text) + RuleNumber(c.P1)); });

    // From another prompt's field, read with its rules.
    RegisterRule("MULTIPLY BY FIELD", [](RuleCall& c) -> Result {
        const QString f = Field(c, c.P1);
        return Number(Val(c.text) * Val(f)); // neither text is cleaned
    });
    RegisterRule("DIVIDE BY FIELD", [](RuleCall& c) -> Result {
        const QString f = Field(c, c.P1);
        // The guard reads the raw leading number: a divisor "$100" gives "".
        if (Val(f) == 0)
            return QString();
        return Divided(RuleNumber(c.text), RuleNumber(f), Number);
    });
    RegisterRule("SUBTRACT BY FIELD", [](RuleCall& c) -> Result {
        const QString f = Field(c, c.P1);
        return Number(RuleNumber(c.text) - RuleNumber(f));
    });
    RegisterRule("ADD BY FIELD", [](RuleCall& c) -> Result {
        const QString f = Field(c, c.P1);
        return Number(RuleNumber(c.text) + RuleNumber(f));
    });

    // Two fields; the first parameter's field is read first (its rules may
    // change registers the second one reads).
    RegisterRule("FIELD MULTIPLY BY FIELD", [](RuleCall& c) -> Result {
        const QString f1 = Field(c, c.P1);
        const QString f2 = Field(c, c.P2);
        return Number(RuleNumber(f1) * RuleNumber(f2));
    });
    RegisterRule("FIELD DIVIDE BY FIELD", [](RuleCall& c) -> Result {
        const QString f1 = Field(c, c.P1);
        const QString f2 = Field(c, c.P2);
        if (Val(f2) == 0)
            return QString();
        return Divided(RuleNumber(f1), RuleNumber(f2), Number);
    });
    RegisterRule("FIELD SUBTRACT BY FIELD", [](RuleCall& c) -> Result {
        const QString f1 = Field(c, c.P1);
        const QString f2 = Field(c, c.P2);
        return Number(RuleNumber(f1) - RuleNumber(f2));
    });
    RegisterRule("FIELD ADD BY FIELD", [](RuleCall& c) -> Result {
        const QString f1 = Field(c, c.P1);
        const QString f2 = Field(c, c.P2);
        return Number(RuleNumber(f1) + RuleNumber(f2));
    });

    // Signs. INVERT SIGN decides on the raw leading number, so "$5" (which
    // reads 0 that way) only loses its sign.
    RegisterTextRule("INVERT SIGN", [](RuleCall& c) -> Result {
        const QString magnitude = Number(std::fabs(RuleNumber(c.text)));
        return Val(c.text) > 0 ? QStringLiteral("-") + magnitude : magnitude;
    });
    RegisterTextRule("INVERT NUMBER", [](RuleCall& c) -> Result { return Divided(1.0, RuleNumber(c.text), Number); });
    RegisterTextRule("ABSOLUTE VALUE", [](RuleCall& c) -> Result { return Number(std::fabs(RuleNumber(c.text))); });
    RegisterTextRule("NEGATIVE VALUE", [](RuleCall& c) -> Result {
        return QStringLiteral("-") + Number(std::fabs(RuleNumber(c.text)));
    });

    // Registers.
    RegisterRule("RECALL A", [](RuleCall&) -> Result { return gRegisterA; });
    RegisterRule("RECALL B", [](RuleCall&) -> Result { return gRegisterB; });
    RegisterRule("STORE A", [](RuleCall& c) -> Result {
        gRegisterA = c.text;
        return c.text;
    });
    RegisterRule("STORE B", [](RuleCall& c) -> Result {
        gRegisterB = c.text;
        return c.text;
    });
    RegisterRule("MULTIPLY A TIMES B",
                 [](RuleCall&) -> Result { return Plain(Register(gRegisterB) * Register(gRegisterA)); });
    RegisterRule("DIVIDE A BY B", [](RuleCall& c) -> Result {
        if (TrimBlanks(gRegisterB).isEmpty())
            return c.text;
        return Divided(Register(gRegisterA), Register(gRegisterB), Plain);
    });
    RegisterRule("ADD A AND B",
                 [](RuleCall&) -> Result { return Plain(Register(gRegisterB) + Register(gRegisterA)); });
    // B less A, as layouts written for this rule expect (not A less B).
    RegisterRule("SUBTRACT B FROM A",
                 [](RuleCall&) -> Result { return Plain(Register(gRegisterB) - Register(gRegisterA)); });
    RegisterRule("CLEAR A", [](RuleCall& c) -> Result {
        gRegisterA.clear();
        return c.text;
    });
    RegisterRule("CLEAR B", [](RuleCall& c) -> Result {
        gRegisterB.clear();
        return c.text;
    });

    // Memory positions: X chosen by the first parameter, Y by the second.
    RegisterRule("STORE MEMORY POSITION 1-100", [](RuleCall& c) -> Result {
        Position(c.P1) = c.text;
        return c.text;
    });
    RegisterRule("CLEAR MEMORY POSITION 1-100", [](RuleCall& c) -> Result {
        Position(c.P1).clear();
        return c.text;
    });
    RegisterRule("RECALL MEMORY POSITION 1-100", [](RuleCall& c) -> Result { return Position(c.P1); });
    RegisterRule("MULTIPLY MEMORY POSITION X TIMES Y", [](RuleCall& c) -> Result {
        const double x = Register(Position(c.P1));
        const double y = Register(Position(c.P2));
        return Plain(y * x);
    });
    RegisterRule("DIVIDE MEMORY POSITION X BY Y", [](RuleCall& c) -> Result {
        const QString& xText = Position(c.P1);
        const QString& yText = Position(c.P2);
        if (TrimBlanks(xText).isEmpty() && Val(yText) == 0)
            return c.text;
        return Divided(Register(xText), Register(yText), Plain);
    });
    RegisterRule("ADD MEMORY POSITION X PLUS Y", [](RuleCall& c) -> Result {
        const double x = Register(Position(c.P1));
        const double y = Register(Position(c.P2));
        return Plain(y + x);
    });
    // Y less X, as layouts written for this rule expect (not X less Y).
    RegisterRule("SUBTRACT MEMORY POSITION Y FROM X", [](RuleCall& c) -> Result {
        const double x = Register(Position(c.P1));
        const double y = Register(Position(c.P2));
        return Plain(y - x);
    });
}

} // namespace ff
