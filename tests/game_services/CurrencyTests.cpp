// Coins: the starting amount, refused spends, saturation, resets, and the short form shown on screen.
#include <limits>

#include "ServicesTestSupport.h"
#include "game/Services/Currency/CurrencyFormatter.h"
#include "tests/support/TestNames.h"

namespace ServicesTests {
namespace {

using Currency::CurrencyFormatter;
using ::testing::ElementsAre;
// Checks the currency service's balance rules and the formatter that shortens amounts for display.
// The balance tests build a service from settings with chosen starting coins, change the amount,
// then compare both the balance and the event lines caught by a BusJournal. Where the journal is
// created matters: it hears only events raised while it exists, so it is made before the service
// only when the starting event itself is under test. The formatter tests need no fixture and run
// from two tables of number and text pairs.
constexpr auto Coins = Currency::Currency::Coins;
constexpr std::int64_t Largest = std::numeric_limits<std::int64_t>::max();
// Its magnitude is one more than Largest, so negating it does not fit in 64 bits. That makes it
// the edge case for spends, comparisons and formatting alike.
constexpr std::int64_t Smallest = std::numeric_limits<std::int64_t>::min();

class CurrencyTest : public ServicesTest {};

TEST_F(CurrencyTest, ConstructionSetsTheStartingCoinsWithOneEvent) {
    const auto& settings = MakeSettings({0, 10}, 100);
    // Must come before the service, because the starting amount is announced during construction.
    BusJournal journal;
    Currency::CurrencyService currency(MakeSettingsService(settings));
    EXPECT_EQ(currency.GetCurrencyAmount(Coins), 100);
    EXPECT_THAT(journal.Take(), ElementsAre("Currency Coins 100"));
}

TEST_F(CurrencyTest, ASpendLargerThanTheBalanceIsRefusedSilently) {
    Currency::CurrencyService currency(MakeSettingsService(MakeSettings({0}, 100)));
    BusJournal journal;
    // 100 - 150 would leave -50, so the whole spend is refused rather than cut down to the 100
    // available.
    currency.ChangeCurrencyAmount(Coins, -150);
    EXPECT_EQ(currency.GetCurrencyAmount(Coins), 100);
    currency.ChangeCurrencyAmount(Coins, Smallest);
    EXPECT_EQ(currency.GetCurrencyAmount(Coins), 100);
    EXPECT_TRUE(journal.Take().empty());

    // Spending exactly the balance is allowed and leaves 0. The zero change that follows is
    // announced too, which is why the same line is expected twice.
    currency.ChangeCurrencyAmount(Coins, -100);
    EXPECT_EQ(currency.GetCurrencyAmount(Coins), 0);
    currency.ChangeCurrencyAmount(Coins, 0);
    EXPECT_THAT(journal.Take(), ElementsAre("Currency Coins 0", "Currency Coins 0"));
}

TEST_F(CurrencyTest, GainsSaturateAtTheLargest64BitValueAndStillAnnounce) {
    Currency::CurrencyService currency(MakeSettingsService(MakeSettings({0}, Largest)));
    BusJournal journal;
    // The balance is already at the top, so adding 1 would overflow. It stays where it is, yet
    // each gain still raises its event.
    currency.ChangeCurrencyAmount(Coins, 1);
    currency.ChangeCurrencyAmount(Coins, Largest);
    EXPECT_EQ(currency.GetCurrencyAmount(Coins), Largest);
    EXPECT_THAT(journal.Take(), ElementsAre("Currency Coins 9223372036854775807", "Currency Coins 9223372036854775807"));
    currency.ChangeCurrencyAmount(Coins, -Largest);
    EXPECT_EQ(currency.GetCurrencyAmount(Coins), 0);
}

TEST_F(CurrencyTest, HasCurrencyAmountComparesWithTheBalance) {
    Currency::CurrencyService currency(MakeSettingsService(MakeSettings({0}, 100)));
    EXPECT_TRUE(currency.HasCurrencyAmount(Coins, 99));
    EXPECT_TRUE(currency.HasCurrencyAmount(Coins, 100));
    EXPECT_FALSE(currency.HasCurrencyAmount(Coins, 101));
    // A negative amount is below any balance. Working out 100 - Smallest to decide this would
    // overflow, so the answer has to come from a plain comparison.
    EXPECT_TRUE(currency.HasCurrencyAmount(Coins, Smallest));
}

TEST_F(CurrencyTest, ResetPutsTheStartingCoinsBackWithOneEvent) {
    Currency::CurrencyService currency(MakeSettingsService(MakeSettings({0}, 25)));
    // Brings the balance to 1025. The journal starts afterwards, so the one line it holds comes
    // from Reset.
    currency.ChangeCurrencyAmount(Coins, 1000);
    BusJournal journal;
    currency.Reset();
    EXPECT_EQ(currency.GetCurrencyAmount(Coins), 25);
    EXPECT_THAT(journal.Take(), ElementsAre("Currency Coins 25"));
}

struct FormatCase {
    std::int64_t number;
    const char* text;
    // GoogleTest finds this by argument-dependent lookup and uses it to print the parameter of a
    // failing case.
    friend void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.number << " -> " << c.text; }
};

class CurrencyFormatterTest : public ::testing::TestWithParam<FormatCase> {};

/// "1050_is_1_05K", "minus1500_is_minus1_5K".
std::string FormatCaseName(const ::testing::TestParamInfo<FormatCase>& info) {
    // Test names may hold only letters, digits and underscores, so a leading minus is cut off and
    // spelled out: "-1.5K" becomes "minus" followed by the name made from "1.5K".
    const std::string text = info.param.text;
    const bool negative = !text.empty() && text[0] == '-';
    return TestSupport::TestNameFrom(info.param.number) + "_is_" + (negative ? "minus" : "") +
           TestSupport::TestNameFrom(negative ? text.substr(1) : text);
}

TEST_P(CurrencyFormatterTest, ShortensToThreeTruncatedDigitsAndASuffix) {
    EXPECT_EQ(CurrencyFormatter::ToShortenedCurrency(GetParam().number), GetParam().text) << GetParam().number;
}

// Digits are cut, not rounded: 1999 gives 1.99K rather than 2K. Trailing zeros go as well, so 1005
// is cut to 1.00 and shown as 1K. After T the suffixes continue with aa at 10^15.
INSTANTIATE_TEST_SUITE_P(Examples, CurrencyFormatterTest,
                         ::testing::Values(FormatCase{999, "999"}, FormatCase{1000, "1K"}, FormatCase{1005, "1K"},
                                           FormatCase{1050, "1.05K"}, FormatCase{1500, "1.5K"}, FormatCase{1999, "1.99K"},
                                           FormatCase{10000, "10K"}, FormatCase{12345, "12.3K"}, FormatCase{120000, "120K"},
                                           FormatCase{1234567, "1.23M"}, FormatCase{1000000000, "1B"},
                                           FormatCase{999999999999999, "999T"}, FormatCase{1000000000000000, "1aa"},
                                           FormatCase{-1500, "-1.5K"}),
                         FormatCaseName);

// Covers values on either side of a suffix change and both ends of the 64-bit range.
// 999999999999999999 is one short of 10^18 and stays 999aa, while Largest, about 9.22 * 10^18,
// falls under ab.
INSTANTIATE_TEST_SUITE_P(Limits, CurrencyFormatterTest,
                         ::testing::Values(FormatCase{0, "0"}, FormatCase{-7, "-7"}, FormatCase{100, "100"},
                                           FormatCase{101000, "101K"}, FormatCase{1010000, "1.01M"},
                                           FormatCase{999999999999999999, "999aa"},
                                           FormatCase{1000000000000000000, "1ab"}, FormatCase{Largest, "9.22ab"},
                                           FormatCase{Smallest, "-9.22ab"}),
                         FormatCaseName);

}  // namespace
}  // namespace ServicesTests
