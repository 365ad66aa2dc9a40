#pragma once
// The length rule of a text box with a limit, shared by every screen that has one.

#include <QComboBox>
#include <QLineEdit>
#include <QString>

namespace shell {

// When the box's text, without leading and trailing blanks, is longer than `limite`: beep,
// show the message (critical icon, OK, TitreMessages) and cut the text to its first `limite`
// characters, never in the middle of one. Setting the text runs the box's change handler
// again, which then passes. Returns true when the text was cut.
bool LimiterSaisie(QLineEdit* box, int limite, const QString& messageFr, const QString& messageEn);
bool LimiterSaisie(QComboBox* box, int limite, const QString& messageFr, const QString& messageEn);

}  // namespace shell
