#include "ui/choice_group.h"

#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace common::ui {
namespace {

class ChoiceGroupTest : public testing::Test {
  protected:
    ChoiceGroupTest() : group_("DimSize", {"10", " 4", " 2"}, 2) {
        group_.setGeometry(0, 0, 97, 49);
        group_.show();
    }
    ChoiceGroup group_;
};

TEST_F(ChoiceGroupTest, KeepsItemTextsExactlyWithLeadingBlanks) {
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
    QTest::mouseClick(group_.Item(0), Qt::LeftButton);
    EXPECT_EQ(group_.ItemIndex(), 0);
    EXPECT_FALSE(group_.Item(2)->isChecked());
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
        EXPECT_TRUE(group_.rect().contains(item)) << item.x() << "," << item.y();
    }
}

}  // namespace
}  // namespace common::ui
