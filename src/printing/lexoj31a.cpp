/*
 * Builds the preview window around a recording surface that the list printers draw on, and pages
 * through what was recorded. Every page change goes through montrerPage, which keeps the counter
 * and both buttons in step with the view. Quit and the window frame both unload the window, then
 * reopen the print dialog or run AfficherRelances, depending on where the printing came from.
 */
#include "printing/lexoj31a.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/settings.h"
#include "platform/ui/piege.h"
#include "platform/ui/screens.h"
#include "printing/lexoj31.h"
#include "printing/state.h"

namespace printing {

using platform::print::RecordingSurface;
using platform::ui::Screens;

Lexoj31A::Lexoj31A() {
  // ApercuMetriquesFixes is read only here, when the surface is created.
  Surface = std::make_shared<RecordingSurface>(ApercuMetriquesFixes ? RecordingSurface::Metrics::Fixed
                                                                    : RecordingSurface::Metrics::Font);
  auto* layout = new QVBoxLayout(this);
  Menu = new QMenuBar(this);
  WQuitter = Menu->addAction(QString());
  layout->setMenuBar(Menu);
  auto* navigation = new QHBoxLayout;
  PagePrecedente = new QPushButton(QStringLiteral("<"), this);
  PageSuivante = new QPushButton(QStringLiteral(">"), this);
  NumeroPage = new QLabel(this);
  navigation->addWidget(PagePrecedente);
  navigation->addWidget(NumeroPage);
  navigation->addWidget(PageSuivante);
  navigation->addStretch();
  layout->addLayout(navigation);
  Vue = new platform::print::PreviewView(Surface.get());
  Zone = new QScrollArea(this);
  Zone->setWidget(Vue);
  Zone->setAlignment(Qt::AlignHCenter);
  layout->addWidget(Zone);
  resize(900, 700);

  platform::ui::relier(WQuitter, &QAction::triggered, this, [this] { WQuitter_Click(); });
  platform::ui::relier(PagePrecedente, &QPushButton::clicked, this, [this] { PagePrecedente_Click(); });
  platform::ui::relier(PageSuivante, &QPushButton::clicked, this, [this] { PageSuivante_Click(); });
  montrerPage(0);
}

void Lexoj31A::Form_Load() {
  setWindowTitle(core::FrEn(QStringLiteral("Liste standard documents"), QStringLiteral("Documents standard list")));
  WQuitter->setText(core::FrEn(QStringLiteral("Quitter"), QStringLiteral("Quit")));
}

void Lexoj31A::montrerPage(int page) {
  Vue->setPage(page);
  // The counter is read back from the view after setPage and is one-based: page index 2 of 5 shows
  // "3 / 5".
  NumeroPage->setText(QStringLiteral("%1 / %2").arg(Vue->page() + 1).arg(Vue->pageCount()));
  PagePrecedente->setEnabled(Vue->page() > 0);
  PageSuivante->setEnabled(Vue->page() + 1 < Vue->pageCount());
}

void Lexoj31A::Rafraichir() {
  // Jumps to index pageCount - 1, so the newest output is in sight.
  montrerPage(Vue->pageCount() - 1);
  Vue->repaint();
}

void Lexoj31A::PagePrecedente_Click() { montrerPage(Vue->page() - 1); }

void Lexoj31A::PageSuivante_Click() { montrerPage(Vue->page() + 1); }

void Lexoj31A::WQuitter_Click() {
  Screens::unload<Lexoj31A>();
  // Origin "1" means the print dialog started the printing, so it is shown again; otherwise the
  // recall callback runs if one is set, and with neither nothing reopens.
  if (OrigineImpression == QLatin1String("1")) Screens::show<Lexoj31>();
  else if (AfficherRelances) AfficherRelances();
}

void Lexoj31A::closeEvent(QCloseEvent* e) try {
  // The window frame does what Quit does, so the user is never left without a window.
  e->ignore();
  WQuitter_Click();
} catch (...) { platform::ui::ErreurGestionnaire(); }

}  // namespace printing
