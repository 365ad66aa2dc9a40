/*
 * Shows and saves the completion length core::Nbrechcar. Form_Load puts the current value in the
 * box. OK parses the text and refuses a value outside the 16-bit range with an error box.
 * Otherwise it stores the value, writes it to the settings and unloads the dialog.
 */
#include "search/rechdoc2.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/settings.h"
#include "core/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/piege.h"
#include "platform/ui/screens.h"

namespace search {

using core::FrEn;

Rechdoc2::Rechdoc2() {
  Nbcar = new QLineEdit(this);
  Label1 = new QLabel(this);
  Valider = new QPushButton(QStringLiteral("OK"), this);
  auto* v = new QVBoxLayout(this);
  auto* ligne = new QHBoxLayout;
  ligne->addWidget(Label1, 1);
  ligne->addWidget(Nbcar);
  v->addLayout(ligne);
  v->addWidget(Valider, 0, Qt::AlignRight);
  platform::ui::relier(Valider, &QPushButton::clicked, this, [this] { Valider_Click(); });
}

void Rechdoc2::Form_Load() {
  setWindowTitle(FrEn(QStringLiteral("Paramètres"), QStringLiteral("Parameters")));
  Label1->setText(FrEn(QStringLiteral("Nombre de caractères pour troncature automatique"),
                       QStringLiteral("Number of characters for automatic truncature ")));
  Nbcar->setText(QString::number(core::Nbrechcar));
}

void Rechdoc2::Valider_Click() {
  // Any text is taken (one that is not a number gives 0), but the setting holds 16 bits.
  const long long n = core::Val(Nbcar->text());
  // For example, 40000 is refused and the box stays open, while -5 passes the check and is stored
  // as is.
  if (n > 32767 || n < -32768) {
    platform::ui::dialogs().beep();
    platform::ui::dialogs().message(FrEn(QStringLiteral("Nombre trop grand : 32767 au maximum !!"),
                                         QStringLiteral("Number too large: 32767 at most !!")),
                                    platform::ui::Icon::Critical, platform::ui::Buttons::Ok, core::TitreMessages);
    return;
  }
  // The global is set first because SauverNbRechCar writes core::Nbrechcar, not the text in the
  // box.
  core::Nbrechcar = int(n);
  SauverNbRechCar();
  platform::ui::Screens::unload<Rechdoc2>();
}

void SauverNbRechCar() { core::EcrireParametre(QStringLiteral("Nbrechcar"), core::Nbrechcar); }

}  // namespace search
