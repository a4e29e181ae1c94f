// The sentence on what the digits were lost to: the matrix (κ) or the
// method without row exchange, the latter whenever pivoting keeps two or
// more correct digits more on half of the unknowns or on the worst one.
#include "exact/accuracy.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace gauss::exact {
namespace {

// Sets the fields the sentences below depend on and leaves the others at their defaults. The
// factor 1.5 is what the last case of the table prints as «в 1,5 раза»; NumeralsAgree overwrites
// it with growths of its own.
Accuracy accuracyOf(int predicted, int measured, std::optional<PivotingGain> gain) {
    Accuracy accuracy;
    accuracy.predictedLoss = predicted;
    accuracy.measuredLoss = measured;
    accuracy.described.factor = 1.5;
    accuracy.pivoting.factor = 1;
    accuracy.gain = gain;
    return accuracy;
}

TEST(LossExplanation, TheMethodSharesTheBlameWhenPivotingKeepsDigits) {
    // The four numbers, as the sentences show them: how many unknowns there are, how many gain two
    // digits or more, and the fewest correct digits without and with pivoting. Here none gains and
    // the fewest stay at 8.
    const PivotingGain none{254, 0, 8, 8};
    const PivotingGain half{254, 127, 8, 9}; // exactly half gain two digits
    // 126 of 254 is one short of half and the fewest digits rise by one, so neither condition
    // holds and the method is not blamed.
    const PivotingGain fewerThanHalf{254, 126, 8, 9};
    const PivotingGain worst{254, 3, 8, 10}; // the fewest rise by two
    // 2 of 5 is below half, though 5 / 2 in integer division is 2: a half rounded down would take
    // this for a gain.
    const PivotingGain worstByOne{5, 2, 8, 9};
    const PivotingGain one{1, 1, 10, 13};
    const std::string share = ", но часть потерь — от метода без перестановки строк: с выбором главного элемента "
                              "верных цифр больше на 2 и более у ";
    // The two losses pick the opening of the sentence, the gain its ending. With 5 predicted and 7
    // measured κ accounts for the loss; with 11 and 8 less is lost than predicted; with 2 and 15
    // far more, which blames the method even where pivoting gains nothing.
    const struct {
        const char *name;
        int predicted, measured;
        std::optional<PivotingGain> gain;
        std::string sentence;
    } cases[] = {
        {"κ explains it, no gain", 5, 7, none,
         "Матрица плохо обусловлена: около 5 цифр теряется при любом методе, дело не в методе."},
        {"κ explains it, no pivoting pass", 5, 7, std::nullopt,
         "Матрица плохо обусловлена: около 5 цифр теряется при любом методе, дело не в методе."},
        {"half of the unknowns gain", 5, 7, half,
         "Матрица плохо обусловлена: около 5 цифр теряется при любом методе" + share + "127 из 254 неизвестных."},
        {"fewer than half gain", 5, 7, fewerThanHalf,
         "Матрица плохо обусловлена: около 5 цифр теряется при любом методе, дело не в методе."},
        {"the worst unknown gains", 5, 7, worst,
         "Матрица плохо обусловлена: около 5 цифр теряется при любом методе" + share +
             "3 из 254 неизвестных; наименьшее число верных цифр — 10 вместо 8."},
        {"a gain of one digit is not enough", 5, 7, worstByOne,
         "Матрица плохо обусловлена: около 5 цифр теряется при любом методе, дело не в методе."},
        {"one unknown, around 21 digits", 21, 15, one,
         "Матрица так плохо обусловлена, что при любом методе могут быть потеряны все цифры" + share +
             "1 из 1 неизвестной; наименьшее число верных цифр — 13 вместо 10."},
        {"well conditioned", 1, 2, half, "Матрица обусловлена хорошо" + share + "127 из 254 неизвестных."},
        {"well conditioned, no gain", 1, 2, none,
         "Матрица обусловлена хорошо: цифр потеряно не больше, чем она допускает."},
        {"fewer lost than κ allows", 11, 8, half,
         "Потеряно меньше цифр, чем допускает обусловленность" + share + "127 из 254 неизвестных."},
        {"fewer lost than κ allows, no gain", 11, 8, none,
         "Потеряно меньше цифр, чем допускает обусловленность: число обусловленности предсказывает худший случай."},
        {"more lost than κ explains names the method anyway", 2, 15, none,
         "Потеряно больше цифр, чем объясняет обусловленность: дело не в матрице, а в методе без перестановки "
         "строк (элементы выросли в 1,5 раза)."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(lossExplanation(accuracyOf(c.predicted, c.measured, c.gain), ','), c.sentence) << c.name;
}

// «около 3 цифр», «из 21 неизвестной»; «в 2 раза», «в 5 раз», «в 21 раз», «в 1,5E15 раз».
TEST(LossExplanation, NumeralsAgree) {
    const PivotingGain none{3, 0, 10, 10};
    // After «около» a number ending in 1 takes the singular «цифры», but 11 does not, so a rule
    // that looks at the last digit alone fails here.
    for (const auto &[predicted, words] : {std::pair{3, "около 3 цифр"}, std::pair{11, "около 11 цифр"}})
        EXPECT_NE(lossExplanation(accuracyOf(predicted, predicted, none), ',').find(words), std::string::npos)
            << predicted;
    // 21 does take the singular, «из 21 неизвестной», against «из 254 неизвестных» in the table
    // above.
    const PivotingGain gainOfOne{21, 21, 1, 5};
    EXPECT_NE(lossExplanation(accuracyOf(11, 11, gainOfOne), ',').find("у 21 из 21 неизвестной"), std::string::npos);

    // 11 and 21 both take «раз», 24.5 takes «раза» as a fraction, and a growth printed with an
    // exponent takes «раз» although its text has a fraction too.
    const struct {
        double growth;
        const char *times;
    } growths[] = {{2, "в 2 раза"},       {5, "в 5 раз"},           {21, "в 21 раз"}, {11, "в 11 раз"},
                   {24.5, "в 24,5 раза"}, {1.5e15, "в 1,5E15 раз"}, {1, "в 1 раз"}};
    for (const auto &g : growths) {
        // One digit predicted and 15 lost select the sentence that blames the method alone, the
        // one that prints the growth.
        Accuracy accuracy = accuracyOf(1, 15, none);
        accuracy.described.factor = g.growth;
        EXPECT_NE(lossExplanation(accuracy, ',').find(std::string("(элементы выросли ") + g.times + ")"),
                  std::string::npos)
            << lossExplanation(accuracy, ',');
    }
}

} // namespace
} // namespace gauss::exact
