// An error met by a field's handlers while the user types (a completion list read from a
// damaged file) does not take the keyboard from the field: it is said once, when the field
// is left or at the user's next action.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <exception>
#include <functional>
#include <utility>

#include "platform/runtime_error.h"
#include "platform/ui/piege.h"

using platform::ui::relier;

namespace {

void taper(QWidget* fenetre, const QString& texte) {
  for (QChar c : texte) QTest::keyClick(fenetre->windowHandle(), c.toLatin1());
}

TEST(TypingErrors, AnErrorMetWhileTypingIsSaidOnceWhenTheFieldIsLeftOrAtTheNextAction) {
  struct Ecran {
    QWidget fenetre;
    QLineEdit* champ = new QLineEdit(&fenetre);
    QLineEdit* autre = new QLineEdit(&fenetre);
  };
  const struct {
    const char* quoi;
    std::function<void(Ecran&)> ensuite;
  } cas[] = {
      {"Tab to the next field", [](Ecran& e) { QTest::keyClick(e.fenetre.windowHandle(), Qt::Key_Tab); }},
      {"a click on the next field",
       [](Ecran& e) {
         QTest::mouseClick(e.fenetre.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                           e.autre->mapTo(&e.fenetre, e.autre->rect().center()));
       }},
      {"Return in the field", [](Ecran& e) { QTest::keyClick(e.fenetre.windowHandle(), Qt::Key_Return); }},
  };
  const QString texte = QStringLiteral("Dictionnaires de langue");
  for (const auto& c : cas) {
    SCOPED_TRACE(c.quoi);
    int dits = 0;
    const auto avant = std::exchange(platform::ui::RoutineErreur, [&](std::exception_ptr) { ++dits; });
    Ecran e;
    auto* mise = new QVBoxLayout(&e.fenetre);
    mise->addWidget(e.champ);
    mise->addWidget(e.autre);
    int actions = 0;
    relier(e.champ, &QLineEdit::textChanged, e.champ,
           [] { throw platform::RuntimeError(3343, QStringLiteral("file is not a database")); });
    relier(e.champ, &QLineEdit::returnPressed, e.champ, [&] { ++actions; });
    e.fenetre.show();
    e.fenetre.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e.fenetre));
    e.champ->setFocus();

    taper(&e.fenetre, texte);
    EXPECT_EQ(e.champ->text(), texte);
    EXPECT_EQ(dits, 0);
    c.ensuite(e);
    EXPECT_EQ(dits, 1);
    // The action the report stood in for was not taken; the next one is.
    EXPECT_EQ(actions, 0);
    e.champ->setFocus();
    QTest::keyClick(e.fenetre.windowHandle(), Qt::Key_Return);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(dits, 1);
    platform::ui::RoutineErreur = avant;
  }
}

}  // namespace
