/*
 * A dialog that changes the process's current directory as the user moves through mounted volumes
 * and folders, and records the result in core::RepertoireDonnees. Every move goes through choisir,
 * which makes the path current and then refills the folder list from it, so the list always shows
 * the current directory. OK and Cancel both unload the screen; only Cancel sets Abandon, which
 * Form_Load clears.
 */
#include "shell/changdir.h"

#include <QDir>
#include <QHBoxLayout>
#include <QStorageInfo>
#include <QVBoxLayout>

#include "core/settings.h"
#include "platform/ui/piege.h"
#include "platform/ui/screens.h"

namespace shell {

Changdir::Changdir() {
  setWindowTitle(QStringLiteral(" Directory ?"));
  Drive1 = new QComboBox;
  Dir1 = new QListWidget;
  Chemin = new QLabel;
  SSCommand1 = new QPushButton(QStringLiteral("OK"));
  Annuler = new QPushButton(QStringLiteral("Cancel"));
  auto* boutons = new QHBoxLayout;
  boutons->addStretch();
  boutons->addWidget(SSCommand1);
  boutons->addWidget(Annuler);
  auto* v = new QVBoxLayout(this);
  v->addWidget(Drive1);
  v->addWidget(Chemin);
  v->addWidget(Dir1);
  v->addLayout(boutons);
  resize(420, 360);

  // On this system the "drives" are the mounted file systems.
  QStringList racines;
  // Only valid, ready volumes are offered. Several mounts can share a root path, which is why
  // duplicates are removed.
  for (const QStorageInfo& s : QStorageInfo::mountedVolumes())
    if (s.isValid() && s.isReady()) racines << s.rootPath();
  racines.removeDuplicates();
  racines.sort();
  Drive1->addItems(racines);

  platform::ui::relier(Drive1, &QComboBox::currentIndexChanged, this, &Changdir::Drive1_Change);
  platform::ui::relier(Dir1, &QListWidget::itemActivated, this, &Changdir::Dir1_Change);
  platform::ui::relier(SSCommand1, &QPushButton::clicked, this, &Changdir::SSCommand1_Click);
  platform::ui::relier(Annuler, &QPushButton::clicked, this, &Changdir::Annuler_Click);
}

void Changdir::Form_Load() {
  Abandon = false;
  remplirDir1();
}

void Changdir::remplirDir1() {
  const QDir courant = QDir::current();
  Chemin->setText(courant.absolutePath());
  Dir1->clear();
  // A picked ".." is joined to the current path, and setCurrent then moves up one level; at a root
  // there is nothing above, so no entry is offered.
  if (!courant.isRoot()) Dir1->addItem(QStringLiteral(".."));
  Dir1->addItems(courant.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
}

void Changdir::choisir(const QString& path) {
  const QString chemin = QDir(path).absolutePath();
  // When the path cannot become current, the directory, RepertoireDonnees and the list all stay as
  // they were.
  if (!QDir::setCurrent(chemin)) return;
  // Stored with a trailing separator.
  core::RepertoireDonnees = QDir::currentPath() + QDir::separator();
  remplirDir1();
}

void Changdir::Drive1_Change() {
  // currentIndex is -1 when the combo box is empty.
  if (Drive1->currentIndex() >= 0) choisir(Drive1->currentText());
}

void Changdir::Dir1_Change() {
  if (QListWidgetItem* item = Dir1->currentItem()) choisir(QDir::current().absoluteFilePath(item->text()));
}

void Changdir::SSCommand1_Click() { platform::ui::Screens::unload<Changdir>(); }

void Changdir::Annuler_Click() {
  Abandon = true;
  platform::ui::Screens::unload<Changdir>();
}

}  // namespace shell
