#pragma once
// Runs a test under the C locale or a German one (decimal comma), so number
// and date texts can be shown to come out the same whatever the user's
// settings. The German C-library locale is used when the machine has one;
// otherwise the C++ global locale gets a decimal-comma facet (printf-style
// C functions then stay in "C", which is reported by germanCLocale()).

#include <QLocale>
#include <clocale>
#include <gtest/gtest.h>
#include <locale>
#include <memory>
#include <ostream>
#include <string>

namespace ff::test {

enum class TestLocale { C, German };

inline std::ostream& operator<<(std::ostream& os, TestLocale l)
{
    return os << (l == TestLocale::C ? "C" : "German");
}

inline std::string PrintTestLocale(const ::testing::TestParamInfo<TestLocale>& info)
{
    return info.param == TestLocale::C ? "C" : "German";
}

class LocaleGuard {
public:
    explicit LocaleGuard(TestLocale which)
        : savedC_(std::setlocale(LC_ALL, nullptr)), savedCpp_(), savedQt_()
    {
        if (which == TestLocale::C) {
            std::setlocale(LC_ALL, "C");
            std::locale::global(std::locale::classic());
            QLocale::setDefault(QLocale::c());
            return;
        }
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "German"}) {
            if (std::setlocale(LC_ALL, name)) {
                germanC_ = true;
                break;
            }
        }
        std::locale::global(std::locale(std::locale::classic(), new CommaNumpunct));
    }
    ~LocaleGuard()
    {
        std::setlocale(LC_ALL, savedC_.c_str());
        std::locale::global(savedCpp_);
        QLocale::setDefault(savedQt_);
    }
    LocaleGuard(const LocaleGuard&) = delete;
    LocaleGuard& operator=(const LocaleGuard&) = delete;

    // Whether the C library itself runs German (else only C++ and Qt do).
    bool germanCLocale() const { return germanC_; }

private:
    struct CommaNumpunct : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };

    std::string savedC_;
    std::locale savedCpp_;
    QLocale savedQt_;
    bool germanC_ = false;
};

// Base of the table tests that run once per locale.
class PerLocaleTest : public ::testing::TestWithParam<TestLocale> {
protected:
    void SetUp() override { guard_ = std::make_unique<LocaleGuard>(GetParam()); }
    void TearDown() override { guard_.reset(); }
    std::unique_ptr<LocaleGuard> guard_;
};

} // namespace ff::test
