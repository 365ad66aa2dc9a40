#include "search/rechdoc2.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

#include "core/settings.h"
#include "core/text.h"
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
  connect(Valider, &QPushButton::clicked, this, [this] { Valider_Click(); });
}

void Rechdoc2::Form_Load() {
  setWindowTitle(FrEn(QStringLiteral("Paramètres"), QStringLiteral("Parameters")));
  Label1->setText(FrEn(QStringLiteral("Nombre de caractères pour troncature automatique"),
                       QStringLiteral("Number of characters for automatic truncature ")));
  Nbcar->setText(QString::number(core::Nbrechcar));
}

void Rechdoc2::Valider_Click() {
  // Any text is taken: one that is not a number gives 0.
  core::Nbrechcar = int(std::clamp<long long>(core::Val(Nbcar->text()), INT_MIN, INT_MAX));
  SauverNbRechCar();
  platform::ui::Screens::unload<Rechdoc2>();
}

void SauverNbRechCar() { core::EcrireParametre(QStringLiteral("Nbrechcar"), core::Nbrechcar); }

}  // namespace search
