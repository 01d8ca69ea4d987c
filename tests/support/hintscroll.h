#pragma once
// A window's hint boxes at every scroll position: each scroll bar the window shows is moved from
// its top to its bottom, and at each step no shown hint box may cover an enabled control or lie
// farther from the control it names than a hint's nearness allows.
#include <QStringList>

class QWidget;

namespace testsupport {

// One line for each problem, naming the scroll bar and its value; the bars are put back after.
QStringList HintScrollProblems(QWidget* window);

}  // namespace testsupport
