/*
 * Builds the progress window and the guard that shows it. The window stacks printed lines in a
 * label above a bar, and Print and Avancer repaint at once so the window keeps up during a long
 * loop. Each Patience shows the single window and prints its line on it. A count shared by all
 * guards unloads the window when the last one is destroyed.
 */
#include "shell/patiencefrm.h"

#include <QCloseEvent>
#include <QVBoxLayout>

#include "core/settings.h"
#include "platform/ui/piege.h"
#include "platform/ui/screens.h"

namespace shell {

PatienceFrm::PatienceFrm() {
  setWindowFlag(Qt::WindowStaysOnTopHint);
  ProgressBar1 = new QProgressBar;
  ProgressBar1->setMinimum(0);
  Zone = new QLabel;
  Zone->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Zone->setMinimumSize(360, 60);
  auto* v = new QVBoxLayout(this);
  v->addWidget(Zone, 1);
  v->addWidget(ProgressBar1);
}

void PatienceFrm::Form_Load() { setWindowTitle(core::FrEn(QStringLiteral("Patience !!"), QStringLiteral("Wait !!"))); }

void PatienceFrm::Print(const QString& ligne) {
  Zone->setText(Zone->text().isEmpty() ? ligne : Zone->text() + QLatin1Char('\n') + ligne);
  repaint();
}

void PatienceFrm::Cls() { Zone->clear(); }

void PatienceFrm::Avancer(int valeur) {
  // QProgressBar ignores a value above its maximum, so the range grows to meet it: Avancer(150) on
  // a 0–100 bar sets the maximum to 150.
  if (valeur > ProgressBar1->maximum()) ProgressBar1->setMaximum(valeur);
  ProgressBar1->setValue(valeur);
  repaint();
}

// It has no buttons; the operation that opened it closes it.
void PatienceFrm::closeEvent(QCloseEvent* e) try { e->ignore(); } catch (...) { platform::ui::ErreurGestionnaire(); }

Patience::Patience(const QString& ligne) {
  platform::ui::Screens::show<PatienceFrm>()->Print(ligne);
  ++ouverts_;
}

Patience::~Patience() {
  if (--ouverts_ == 0) platform::ui::Screens::unload<PatienceFrm>();
}

PatienceFrm* Patience::fenetre() const { return platform::ui::Screens::get<PatienceFrm>(); }

}  // namespace shell
