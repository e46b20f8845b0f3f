/*
 * Turns the ten typed texts of the evolution window into a TEvolutionSettings, or stops at the
 * first text that fails. Each reader first caps the text's length, then parses it as an integer or
 * a float, and the narrower readers add a range on top. ReadEvolutionSettings then checks the
 * fields against each other and against the memory and file bounds of the header. Every refusal
 * goes through Refuse, so each error is a platform::EConvertError whose message begins with the
 * box's caption.
 */
#include "kestodemo/EvolutionSettings.h"

#include <algorithm>
#include <cmath>

#include "kestodemo/ReplayPacing.h"
#include "kestolib/Brain.h"
#include "platform/Exceptions.h"
#include "platform/NumberText.h"

namespace kestodemo {

namespace {

[[noreturn]] void Refuse(const std::string& box, const std::string& why)
{
    throw platform::EConvertError(box + ": " + why);
}

// A longer text would not be shown whole while a run locks its box.
void RefuseLongText(const std::string& box, const std::string& text)
{
    // Counts characters, not bytes: UTF-8 continuation bytes (10xxxxxx) are skipped, so "é", the
    // bytes 0xC3 0xA9, counts as one character.
    const auto characters =
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    // Exactly MaxBoxTextLength characters pass; one more is refused before any parsing.
    if (characters > MaxBoxTextLength)
        Refuse(box, "'" + text + "' is longer than " + std::to_string(MaxBoxTextLength) + " characters");
}

int ReadInt(const std::string& box, const std::string& text)
{
    RefuseLongText(box, text);
    int value = 0;
    if (!platform::TryStrToInt(text, value))
        Refuse(box, "'" + text + "' is not a valid integer value");
    return value;
}

double ReadFloat(const std::string& box, const std::string& text)
{
    RefuseLongText(box, text);
    double value = 0;
    const platform::TFloatTextFault fault = platform::ParseFloat(text, value);
    if (fault != platform::TFloatTextFault::None)
        Refuse(box, "'" + text + "' " + platform::FloatTextFaultReason(fault));
    return value;
}

double ReadProbability(const std::string& box, const std::string& text)
{
    const double p = ReadFloat(box, text);
    // Written negated so that a NaN, for which both comparisons are false, is refused too.
    if (!(p >= 0.0 && p <= 1.0))
        Refuse(box, "'" + text + "' must lie between 0 and 1");
    return p;
}

double ReadPositiveTime(const std::string& box, const std::string& text)
{
    const double t = ReadFloat(box, text);
    // Zero, negatives and NaN fail the first test, infinity the second.
    if (!(t > 0.0) || !std::isfinite(t))
        Refuse(box, "'" + text + "' must be a positive number of seconds");
    return t;
}

int ReadAtLeastOne(const std::string& box, const std::string& text)
{
    const int n = ReadInt(box, text);
    if (n < 1)
        Refuse(box, "'" + text + "' must be at least 1");
    return n;
}

}  // namespace

TEvolutionSettings ReadEvolutionSettings(const TEvolutionBoxTexts& texts)
{
    TEvolutionSettings s;
    s.RandSeed = ReadInt("Rand seed", texts.RandSeed);
    s.MaximumTime = ReadPositiveTime("Maximum simulation time", texts.MaximumSimulationTime);
    s.TimeStep = ReadPositiveTime("Time step", texts.TimeStep);
    // Checked before the order of the two times: 100 s at 0.01 s is 10000 steps and passes, while
    // 1000 s at 0.001 s is 1000000 steps and is refused here.
    if (s.MaximumTime / s.TimeStep > MaxStepsPerEvaluation)
        Refuse("Time step",
               "'" + texts.TimeStep + "' makes more than " + platform::FloatToStr(MaxStepsPerEvaluation)
                   + " steps per evaluation, more than a replay writes to its robot file");
    // A step of 2 s in a 1 s run makes 0.5 steps, passes the check above and is refused here.
    if (s.TimeStep > s.MaximumTime)
        Refuse("Time step", "'" + texts.TimeStep + "' is longer than the maximum simulation time");
    // A replay waits one step's time per step, counted in 32-bit milliseconds.
    if (s.TimeStep > MaxReplayTimeStep)
        Refuse("Time step",
               "'" + texts.TimeStep + "' is longer than a replay can wait for one step (at most "
                   + platform::FloatToStrExact(MaxReplayTimeStep) + " seconds)");
    s.PolynomialDegree = ReadInt("Polynomial degree", texts.PolynomialDegree);
    if (s.PolynomialDegree < 0 || s.PolynomialDegree > MaxPolynomialDegree)
        Refuse("Polynomial degree", "'" + texts.PolynomialDegree + "' must lie between 0 and 10");
    s.CoefficientRange = ReadFloat("Coefficient range", texts.CoefficientRange);
    if (!(s.CoefficientRange >= 0.0) || !std::isfinite(s.CoefficientRange))
        Refuse("Coefficient range", "'" + texts.CoefficientRange + "' must not be negative");
    if (s.CoefficientRange > MaxCoefficientRange)
        Refuse("Coefficient range",
               "'" + texts.CoefficientRange + "' must be at most " + platform::FloatToStrExact(MaxCoefficientRange));
    s.PopulationSize = ReadAtLeastOne("Population size", texts.PopulationSize);
    if (s.PopulationSize > MaxPopulationSize)
        Refuse("Population size",
               "'" + texts.PopulationSize + "' must be at most " + std::to_string(MaxPopulationSize));
    // Genes per genome are the behaviours of a default TBrain times the terms of the degree, kept
    // in long long so that the product with the population size cannot overflow an int; at the
    // full 20000 individuals the bound leaves 100 genes per genome.
    const long long genes = static_cast<long long>(kesto::TBrain().BehaviorList.GetNumberOfBehaviors())
        * kesto::TGenome::NumberOfTerms(s.PolynomialDegree);
    if (s.PopulationSize * genes > MaxGenesPerPopulation)
        Refuse("Population size",
               "'" + texts.PopulationSize + "' individuals of " + std::to_string(genes) + " genes each make more than "
                   + std::to_string(MaxGenesPerPopulation) + " genes in all");
    // The tournament is bounded by the largest population allowed, not by the population size just
    // read.
    s.TournamentSize = ReadAtLeastOne("Tournament size", texts.TournamentSize);
    if (s.TournamentSize > MaxTournamentSize)
        Refuse("Tournament size",
               "'" + texts.TournamentSize + "' must be at most " + std::to_string(MaxTournamentSize));
    s.TournamentSelectionProbability = ReadProbability("Selection probability", texts.TournamentSelectionProbability);
    s.CrossoverProbability = ReadProbability("Crossover probability", texts.CrossoverProbability);
    s.ParametricMutationRate = ReadProbability("Parametric mutation rate", texts.ParametricMutationRate);
    return s;
}

}  // namespace kestodemo
