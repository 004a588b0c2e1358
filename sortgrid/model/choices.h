#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "core/visiting_order.h"
#include "tables/grid_world.h"
#include "tables/parameter_table.h"
#include "world.h"

namespace sortgrid {

/// The message that refuses option `given` with the classic form, which sets it.
inline std::string FormSetsMessage(std::string_view given) {
    return "--form classic sets --" + std::string(given) +
           " itself (eight neighbours, the share over occupied ones, the target judged after the "
           "move, no residents' lifetime); leave --" +
           std::string(given) + " out";
}

/// The choices of a run as values; the defaults are what the window shows when it opens (the
/// world's settings are the original world's).
struct Choices {
    int rounds = 50;
    double minimum = 0.25;
    bool lifeTime = false;
    int size = 50;
    double vacancies = 0.2;
    double groupShare = 0.5;
    Neighbourhood neighbourhood = Neighbourhood::Four;
    ShareOf likeShareOf = ShareOf::Cells;
    bool untilSettled = false;
    // The rules' choices; each default is the original's rule.
    ResidentLifetime residentLifetime = ResidentLifetime::On;
    TargetJudged targetJudged = TargetJudged::BeforeMove;
    MoveRule moveTo = MoveRule::ContentRandom;
    common::VisitingOrderKind visitingOrder = common::VisitingOrderKind::Swaps;
    Form form = Form::Original;
    // Wider preferences: group 2's own Minimum (below 0: the same as group 1's) and an upper
    // bound of the like share.
    double minimum2 = -1.0;
    double maximum = 1.0;
    // Worlds of 3 to 5 groups: the number, the chances of groups 2..4 (below 0: an equal part of
    // what is left; the last group takes the rest) and the Minimums of groups 3..5 (below 0:
    // group 1's).
    int groups = 2;
    double groupShare2 = -1.0, groupShare3 = -1.0, groupShare4 = -1.0;
    double minimum3 = -1.0, minimum4 = -1.0, minimum5 = -1.0;
    // The neighbourhood's radius: all cells within so many steps of its shape.
    int radius = 1;
    // The side of the blocks of the dissimilarity and isolation measures, in cells.
    int blockSize = 5;

    /// The rules in force: the classic form sets the neighbourhood, what the like share is
    /// counted over, how a target is judged and the residents' lifetime; the original form
    /// leaves each to its own option.
    Neighbourhood NeighbourhoodInForce() const {
        return form == Form::Classic ? Neighbourhood::Eight : neighbourhood;
    }
    ShareOf LikeShareOfInForce() const {
        return form == Form::Classic ? ShareOf::Occupied : likeShareOf;
    }
    TargetJudged TargetJudgedInForce() const {
        return form == Form::Classic ? TargetJudged::AfterMove : targetJudged;
    }
    bool ResidentsAge() const {
        return form != Form::Classic && residentLifetime == ResidentLifetime::On;
    }

    /// The world these choices make.
    WorldShape Shape() const {
        return {size,
                vacancies,
                groupShare,
                NeighbourhoodInForce(),
                radius,
                groups,
                {groupShare2, groupShare3, groupShare4}};
    }
    /// The contentment rule these choices make.
    ContentRule Rule() const {
        return {LikeShareOfInForce(), minimum, maximum, {minimum2, minimum3, minimum4, minimum5}};
    }
};

// The parameter table: each parameter once, with its command-line name, its column in a sweep's
// file, its help, the field it sets and the window's control (RadioGroup1..2, CheckBox1; the
// world's settings below the original layout).

inline constexpr common::NumberParameter<Choices, int, 4> kRounds{
    .option = "rounds",
    .column = "rounds",
    .help = "Rounds to run",
    .field = &Choices::rounds,
    .window = {"Rounds",
               {{{"1", "1", 1}, {"50", "50", 50}, {"100", "100", 100}, {"200", "200", 200}}}},
    .range = {1, 100000}};
inline constexpr common::NumberParameter<Choices, double, 2> kMinimum{
    .option = "minimum",
    .column = "minimum",
    .help =
        "Share of like neighbours a resident needs to be content (content or not, a resident "
        "also moves when its lifetime of 11 to 30 visits runs out, unless "
        "--resident-lifetime off)",
    .field = &Choices::minimum,
    .window = {"Minimum", {{{"0.25", "0.25", 0.25}, {"0.5", "0.5", 0.5}}}},
    .range = {0.0, 1.0}};
inline constexpr common::SwitchParameter<Choices> kLifeTime{
    .option = "lifetime",
    .column = "lifetime",
    .help =
        "Run every round even when nobody sets out to move (the LifeTime box); without it a round "
        "without movers ends the run. Not the residents' lifetime: every resident carries 11 to "
        "30 visits and moves when they run out, even when content, with the box or without it "
        "(--resident-lifetime off switches that off)",
    .field = &Choices::lifeTime,
    .caption = "LifeTime"};

// The world's settings. The window offers the items of their groups (the original world's value
// among them), and any other value in its settings panel.

inline constexpr common::NumberParameter<Choices, int, 6> kSize{
    .option = "size",
    .column = "size",
    .help = "Side of the square wrap-around world, in cells",
    .field = &Choices::size,
    .window = common::kSideChoices,
    .range = {kSmallestSide, kLargestSide}};
inline constexpr common::NumberParameter<Choices, double, 4> kVacancies{
    .option = "vacancies",
    .column = "vacancies",
    .help =
        "Share of cells left vacant (the world keeps at least one resident and one vacant cell)",
    .field = &Choices::vacancies,
    .window =
        {"Vacancies",
         {{{"0.05", "0.05", 0.05}, {"0.1", "0.1", 0.1}, {"0.2", "0.2", 0.2}, {"0.3", "0.3", 0.3}}}},
    .range = {0.0, 1.0}};
inline constexpr common::NumberParameter<Choices, double, 4> kGroupShare{
    .option = "group-share",
    .column = "group_share",
    .help = "Chance that a placed resident belongs to group 1",
    .field = &Choices::groupShare,
    .window =
        {"Group 1",
         {{{"0.5", "0.5", 0.5}, {"0.3", "0.3", 0.3}, {"0.2", "0.2", 0.2}, {"0.1", "0.1", 0.1}}}},
    .range = {0.0, 1.0}};
inline constexpr common::ItemParameter<Choices, Neighbourhood, 2> kNeighbourhood{
    .option = "neighbourhood",
    .column = "neighbourhood",
    .help = "Neighbours of a cell: the four side cells or the eight surrounding cells",
    .field = &Choices::neighbourhood,
    .window = common::kNeighbourhoodChoices};
inline constexpr common::ItemParameter<Choices, ShareOf, 2> kLikeShareOf{
    .option = "like-share-of",
    .column = "like_share_of",
    .help =
        "A resident's share of like neighbours is counted over all its neighbour cells or over "
        "the occupied ones only (then a resident without occupied neighbours is content)",
    .field = &Choices::likeShareOf,
    .window = {
        "Share of",
        {{{"cells", "cells", ShareOf::Cells}, {"occupied", "occupied", ShareOf::Occupied}}}}};
inline constexpr common::SwitchParameter<Choices> kUntilSettled{
    .option = "until-settled",
    .column = "until_settled",
    .help =
        "End the run after the first round in which nobody moved; with the residents' "
        "lifetime on (the default), since residents whose lifetime (11 to 30 visits) runs out "
        "move even when content, a run settles only in its first 10 rounds or when none of "
        "them finds a cell",
    .field = &Choices::untilSettled,
    .caption = "Until settled"};

// The rules' choices (the original's rule first); the window has no group for them yet.

inline constexpr common::ItemParameter<Choices, ResidentLifetime, 2> kResidentLifetime{
    .option = "resident-lifetime",
    .column = "resident_lifetime",
    .help =
        "on: every resident carries a lifetime of 11 to 30 visits and moves when it runs "
        "out, even when content (the original); off: a resident moves only when it is not "
        "content. Not the LifeTime box (--lifetime), which is a stop rule",
    .field = &Choices::residentLifetime,
    .window = {"Residents' lifetime",
               {{{"on", "on", ResidentLifetime::On}, {"off", "off", ResidentLifetime::Off}}}},
    .inWindow = false};
inline constexpr common::ItemParameter<Choices, TargetJudged, 2> kTargetJudged{
    .option = "judge-target",
    .column = "judge_target",
    .help =
        "How a mover judges a vacant cell: before-move (as the cell stands, the mover still "
        "in its old cell and counted as a like neighbour of the cells around it; the "
        "original) or after-move (as the cell would be once the mover lives there)",
    .field = &Choices::targetJudged,
    .window = {"Target judged",
               {{{"before move", "before-move", TargetJudged::BeforeMove},
                 {"after move", "after-move", TargetJudged::AfterMove}}}},
    .inWindow = false};
inline constexpr common::ItemParameter<Choices, MoveRule, 3> kMoveTo{
    .option = "move-to",
    .column = "move_to",
    .help =
        "Where a mover goes: content-random (a vacant cell where it would be content, drawn "
        "at random; the original), content-nearest (the nearest such cell by the "
        "neighbourhood's distance on the wrap-around world, ties drawn at random) or "
        "any-vacant (any vacant cell, drawn at random)",
    .field = &Choices::moveTo,
    .window = {"Move to",
               {{{"content, random", "content-random", MoveRule::ContentRandom},
                 {"content, nearest", "content-nearest", MoveRule::ContentNearest},
                 {"any vacant", "any-vacant", MoveRule::AnyVacant}}}},
    .inWindow = false};
inline constexpr common::ItemParameter<Choices, common::VisitingOrderKind, 2> kVisitingOrder{
    .option = "visiting-order",
    .column = "visiting_order",
    .help =
        "How each round's order of visits is drawn: swaps (the original's 10 passes of N "
        "random swaps) or uniform (one uniformly random permutation, Fisher-Yates)",
    .field = &Choices::visitingOrder,
    .window = common::kVisitingOrderChoices,
    .inWindow = false};
inline constexpr common::ItemParameter<Choices, Form, 2> kForm{
    .option = "form",
    .column = "form",
    .help =
        "original: every rule as its own option says; classic: the classic form of the "
        "literature, which sets --neighbourhood eight, --like-share-of occupied, "
        "--judge-target after-move and --resident-lifetime off (none of these may be given "
        "with it; --move-to stays free)",
    .field = &Choices::form,
    .window = {"Form",
               {{{"original", "original", Form::Original}, {"classic", "classic", Form::Classic}}}},
    .inWindow = false};
inline constexpr common::NumberParameter<Choices, double, 0> kMinimum2{
    .option = "minimum-2",
    .column = "minimum_2",
    .help = "Group 2's own Minimum (--minimum is then group 1's); -1: the same as --minimum",
    .field = &Choices::minimum2,
    .window = {"Minimum of group 2", {}},
    .range = {-1.0, 1.0}};
inline constexpr common::NumberParameter<Choices, double, 0> kMaximum{
    .option = "maximum",
    .column = "maximum",
    .help =
        "The largest share of like neighbours a resident is content with: content when "
        "its share lies from its Minimum to this Maximum (1: no upper bound)",
    .field = &Choices::maximum,
    .window = {"Maximum", {}},
    .range = {0.0, 1.0}};
inline constexpr common::NumberParameter<Choices, int, 0> kRadius{
    .option = "radius",
    .column = "radius",
    .help =
        "The neighbourhood's radius: a cell's neighbours are all cells within so many steps "
        "(four: rows apart + columns apart; eight: the larger of the two); the world's side "
        "must be at least 2 x radius + 1",
    .field = &Choices::radius,
    .window = {"Radius", {}},
    .range = {1, kLargestRadius}};
inline constexpr common::NumberParameter<Choices, int, 0> kGroupCount{
    .option = "groups",
    .column = "groups",
    .help =
        "The number of groups, 2 to 5 (group 1's chance --group-share, groups 2 to 4's "
        "--group-share-2 to -4, the last group the rest)",
    .field = &Choices::groups,
    .window = {"Groups", {}},
    .range = {kGroups, kMostGroups}};
inline constexpr common::NumberParameter<Choices, double, 0> kGroupShare2{
    .option = "group-share-2",
    .column = "group_share_2",
    .help =
        "With --groups 3 or more: the chance that a resident belongs to group 2; -1: an "
        "equal part of what the chances given leave (with the last group)",
    .field = &Choices::groupShare2,
    .window = {"Group 2", {}},
    .range = {-1.0, 1.0}};
inline constexpr common::NumberParameter<Choices, double, 0> kGroupShare3{
    .option = "group-share-3",
    .column = "group_share_3",
    .help = "With --groups 4 or more: group 3's chance, as --group-share-2",
    .field = &Choices::groupShare3,
    .window = {"Group 3", {}},
    .range = {-1.0, 1.0}};
inline constexpr common::NumberParameter<Choices, double, 0> kGroupShare4{
    .option = "group-share-4",
    .column = "group_share_4",
    .help = "With --groups 5: group 4's chance, as --group-share-2",
    .field = &Choices::groupShare4,
    .window = {"Group 4", {}},
    .range = {-1.0, 1.0}};
inline constexpr common::NumberParameter<Choices, double, 0> kMinimum3{
    .option = "minimum-3",
    .column = "minimum_3",
    .help = "Group 3's own Minimum; -1: the same as --minimum",
    .field = &Choices::minimum3,
    .window = {"Minimum of group 3", {}},
    .range = {-1.0, 1.0}};
inline constexpr common::NumberParameter<Choices, double, 0> kMinimum4{
    .option = "minimum-4",
    .column = "minimum_4",
    .help = "Group 4's own Minimum; -1: the same as --minimum",
    .field = &Choices::minimum4,
    .window = {"Minimum of group 4", {}},
    .range = {-1.0, 1.0}};
inline constexpr common::NumberParameter<Choices, double, 0> kMinimum5{
    .option = "minimum-5",
    .column = "minimum_5",
    .help = "Group 5's own Minimum; -1: the same as --minimum",
    .field = &Choices::minimum5,
    .window = {"Minimum of group 5", {}},
    .range = {-1.0, 1.0}};
inline constexpr common::NumberParameter<Choices, int, 0> kBlockSize{
    .option = "block-size",
    .column = "block_size",
    .help =
        "Side B of the B x B blocks of cells over which --measures indices takes the "
        "dissimilarity and isolation indices (blocks at the far edges are cut short when B "
        "does not divide the side)",
    .field = &Choices::blockSize,
    .window = {"Block size", {}},
    .range = {1, kLargestSide}};

inline constexpr common::ParameterTable kParameters{
    kRounds,       kMinimum,       kLifeTime,      kSize,         kVacancies,
    kGroupShare,   kNeighbourhood, kLikeShareOf,   kUntilSettled, kResidentLifetime,
    kTargetJudged, kMoveTo,        kVisitingOrder, kForm,         kMinimum2,
    kMaximum,      kRadius,        kGroupCount,    kGroupShare2,  kGroupShare3,
    kGroupShare4,  kMinimum3,      kMinimum4,      kMinimum5,     kBlockSize};
static_assert(kParameters.WindowShowsDefaults());

/// The options whose rules the classic form sets.
inline constexpr std::array<std::string_view, 4> kFormSets = {
    kNeighbourhood.option, kLikeShareOf.option, kTargetJudged.option, kResidentLifetime.option};

/// Why `choices` do not fit together, or nothing: a Maximum below a Minimum, or the classic
/// form with a rule it sets at another value than the default (the form never hides a choice:
/// what it sets is left out).
inline std::string ChoicesConflict(const Choices& choices) {
    const double lowest = std::max(
        {choices.minimum, choices.minimum2, choices.minimum3, choices.minimum4, choices.minimum5});
    if (choices.maximum < lowest)
        return "--maximum " + common::NumberText(choices.maximum) + " is below the Minimum " +
               common::NumberText(lowest) + "; nobody could be content";
    if (choices.size < 2 * choices.radius + 1)
        return "--radius " + std::to_string(choices.radius) + " needs a world of side " +
               std::to_string(2 * choices.radius + 1) + " or more (--size " +
               std::to_string(choices.size) + ")";
    // A group's own chance or Minimum names a group the world has (the last takes the rest).
    const std::array<std::pair<std::string_view, double>, 6> ofGroups = {
        {{kGroupShare2.option, choices.groupShare2},
         {kGroupShare3.option, choices.groupShare3},
         {kGroupShare4.option, choices.groupShare4},
         {kMinimum3.option, choices.minimum3},
         {kMinimum4.option, choices.minimum4},
         {kMinimum5.option, choices.minimum5}}};
    const int needs[] = {3, 4, 5, 3, 4, 5};  // the groups each of them needs
    for (std::size_t i = 0; i < ofGroups.size(); ++i) {
        if (ofGroups[i].second >= 0.0 && choices.groups < needs[i])
            return "--" + std::string(ofGroups[i].first) + " needs --groups " +
                   std::to_string(needs[i]) + " or more";
    }
    const double named = choices.groupShare + std::max(choices.groupShare2, 0.0) +
                         std::max(choices.groupShare3, 0.0) + std::max(choices.groupShare4, 0.0);
    if (choices.groups > kGroups && named > 1.0 + 1e-9)
        return "the groups' chances (--group-share and --group-share-2 to -4) add up to " +
               common::NumberText(named) + ", more than 1";
    if (choices.form != Form::Classic) return {};
    const Choices original{};
    std::string_view given;
    if (choices.neighbourhood != original.neighbourhood) given = kNeighbourhood.option;
    if (choices.likeShareOf != original.likeShareOf) given = kLikeShareOf.option;
    if (choices.targetJudged != original.targetJudged) given = kTargetJudged.option;
    if (choices.residentLifetime != original.residentLifetime) given = kResidentLifetime.option;
    if (given.empty()) return {};
    return FormSetsMessage(given);
}

}  // namespace sortgrid
