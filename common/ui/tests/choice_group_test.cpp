/*
 * Checks a ChoiceGroup, a captioned set of radio buttons in columns, for its texts, its selection
 * and the places of its items. The first three tests each get a fresh three-item group from the
 * fixture; the parameterized test builds its own group from each row of kShapes. Sizes and places
 * are read back from the widgets after setGeometry and show, so the checks see the layout as it
 * was really applied.
 */
#include "ui/choice_group.h"

#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <gtest/gtest.h>

namespace common::ui {
namespace {

class ChoiceGroupTest : public testing::Test {
  protected:
    // Three items in two columns make two rows: "10" and " 4" fill the first column, and " 2"
    // stands alone at the top of the second.
    ChoiceGroupTest() : group_("DimSize", {"10", " 4", " 2"}, 2) {
        group_.setGeometry(0, 0, 97, 49);
        group_.show();
    }
    ChoiceGroup group_;
};

TEST_F(ChoiceGroupTest, KeepsItemTextsExactlyWithLeadingBlanks) {
    // Stops the test on a wrong count, because the reads below use the indexes 0 to 2.
    ASSERT_EQ(group_.Count(), 3);
    EXPECT_EQ(group_.ItemText(0), "10");
    EXPECT_EQ(group_.ItemText(1), " 4");
    EXPECT_EQ(group_.ItemText(2), " 2");
    EXPECT_EQ(group_.Caption(), "DimSize");
}

TEST_F(ChoiceGroupTest, ItemIndexFollowsSetItemIndexAndClicks) {
    EXPECT_EQ(group_.ItemIndex(), -1);
    group_.SetItemIndex(2);
    EXPECT_EQ(group_.ItemIndex(), 2);
    // A click on the button itself, not a call on the group, shows that ItemIndex follows the
    // buttons' own state.
    QTest::mouseClick(group_.Item(0), Qt::LeftButton);
    EXPECT_EQ(group_.ItemIndex(), 0);
    EXPECT_FALSE(group_.Item(2)->isChecked());
    // Exclusive radio buttons in Qt do not let the checked one be unchecked by itself, so choosing
    // none is a case of its own.
    group_.SetItemIndex(-1);
    EXPECT_EQ(group_.ItemIndex(), -1);
    group_.SetItemIndex(1);  // still exclusive after choosing none
    group_.SetItemIndex(2);
    EXPECT_EQ(group_.ItemIndex(), 2);
    EXPECT_FALSE(group_.Item(1)->isChecked());
}

TEST_F(ChoiceGroupTest, FillsColumnsTopToBottomUnderTheCaption) {
    const QRect first = group_.Item(0)->geometry();
    const QRect second = group_.Item(1)->geometry();
    const QRect third = group_.Item(2)->geometry();
    EXPECT_EQ(second.left(), first.left());  // two rows: items 0 and 1 share the first column
    EXPECT_GT(second.top(), first.top());
    EXPECT_GT(third.left(), first.left());
    EXPECT_EQ(third.top(), first.top());
    for (const QRect& item : {first, second, third}) {
        // An item's geometry is in the group's coordinates, and so is the group's rect(), so the
        // two compare directly.
        EXPECT_TRUE(group_.rect().contains(item)) << item.x() << "," << item.y();
    }
}

struct GroupShape {
    const char* name;
    QStringList items;
    int columns;
    int width, height;
};

// The windows' choice groups, the narrow ones first: rows of 9 to 13 pixels under the caption.
const GroupShape kShapes[] = {
    {"Pmutation", {"0.1", "0.2", "0.5"}, 1, 113, 49},
    {"CrowdForm", {"One Shot", "Cycle"}, 1, 104, 42},
    {"CrowdSize", {" 50 x 2", "100 x 2", "200 x 2"}, 1, 103, 58},
    {"Minimum", {"0.25", "0.5"}, 1, 100, 49},
    {"DimSize", {"10", " 4", " 2"}, 2, 97, 49},
    {"Rounds", {"50", "100", "500", "1000"}, 2, 113, 50},
};

class ItemsFitTest : public testing::TestWithParam<GroupShape> {};

// Every item's radio indicator shows whole inside the item's own row, beside its text, so no two
// items' indicators draw over each other; the group keeps its size.
TEST_P(ItemsFitTest, EachItemShowsWholeInItsOwnRow) {
    const GroupShape& shape = GetParam();
    ChoiceGroup group(shape.name, shape.items, shape.columns);
    group.setGeometry(0, 0, shape.width, shape.height);
    group.show();
    EXPECT_EQ(group.size(), QSize(shape.width, shape.height));
    for (int i = 0; i < group.Count(); ++i) {
        QRadioButton* item = group.Item(i);
        const QRect row = item->geometry();
        EXPECT_TRUE(group.rect().contains(row)) << i;
        // Comparing each item with those before it covers every pair once.
        for (int j = 0; j < i; ++j) EXPECT_FALSE(row.intersects(group.Item(j)->geometry())) << i;
        QStyleOptionButton option;
        // The style computes the parts from this option. initFrom fills in state, rectangle and
        // font metrics but not the text, which is set by hand.
        option.initFrom(item);
        option.text = item->text();
        const QRect indicator =
            item->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, item);
        // Both rectangles are in the item's own coordinates here, hence rect() and not the
        // geometry used above.
        EXPECT_TRUE(item->rect().contains(indicator))
            << "item " << i << ": indicator " << indicator.height() << " high in a row of "
            << row.height();
        // A lower bound, so that an indicator cannot pass the check above just by shrinking.
        EXPECT_GE(indicator.height(), 7) << i;
        const QRect text =
            item->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, item);
        EXPECT_FALSE(text.intersects(indicator)) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(ChoiceGroup, ItemsFitTest, testing::ValuesIn(kShapes),
                         [](const testing::TestParamInfo<GroupShape>& param) {
                             // The name becomes part of the test's name, so it must be unique and
                             // hold only letters, digits and underscores.
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace common::ui
