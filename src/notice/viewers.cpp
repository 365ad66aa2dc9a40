/*
 * Loads a document's picture and its free-text file for the notice screens and shows each in its
 * own viewer window. ChargerImage and ChargerTexteLibre report a failure in a single message that
 * names the file and the reason, then give false. Couverture sizes itself to the picture within
 * the available screen. On Retour or on closing, it unloads itself and brings back the card or the
 * grid, chosen by cataloguing::ContexteChoix. frmEditeur2 shows the text read-only: its menu only
 * hides it, while closing through the frame also calls cataloguing::FermerEditeur(0).
 */
#include "notice/viewers.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "cataloguing/frmeditor.h"
#include "cataloguing/state.h"
#include "core/settings.h"
#include "notice/notice.h"
#include "platform/rtf/rtf.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/largeur_lignes.h"
#include "platform/ui/piege.h"
#include "platform/ui/screens.h"
#include "platform/ui/wait_cursor.h"

namespace notice {

using core::FrEn;
using platform::ui::Buttons;
using platform::ui::dialogs;
using platform::ui::Icon;
using platform::ui::Screens;

namespace {

QString fichierAbsent() { return FrEn(QStringLiteral("le fichier n'existe pas"), QStringLiteral("the file does not exist")); }

}  // namespace

bool ChargerImage(const QString& fichier, QImage& image) {
  QString raison;
  // An empty name is reported as a missing file without asking the file system.
  if (fichier.isEmpty() || !QFileInfo::exists(fichier)) {
    raison = fichierAbsent();
  } else {
    QImageReader lecteur(fichier);
    image = lecteur.read();
    // A null image means the reader failed, and its errorString becomes the reason shown.
    if (!image.isNull()) return true;
    raison = lecteur.errorString();
  }
  dialogs().message(FrEn(QStringLiteral("L'image %1 n'a pas pu être lue : %2"),
                         QStringLiteral("The picture %1 could not be read: %2"))
                        .arg(fichier, raison),
                    Icon::Critical, Buttons::Ok, core::TitreMessages);
  return false;
}

bool ChargerTexteLibre(const QString& fichier, QTextDocument& doc) {
  QString raison;
  QFile f(fichier);
  if (!QFileInfo::exists(fichier)) {
    raison = fichierAbsent();
  } else if (QFileInfo(fichier).isDir() || !f.open(QIODevice::ReadOnly)) {
    raison = QFileInfo(fichier).isDir() ? FrEn(QStringLiteral("c'est un répertoire"), QStringLiteral("it is a directory"))
                                        : f.errorString();
  } else {
    const QByteArray contenu = f.readAll();
    // A read error stops before the conversion; otherwise the message carries whatever reason
    // fromRtf left in raison.
    if (f.error() != QFileDevice::NoError) raison = f.errorString();
    else if (platform::rtf::fromRtf(contenu, doc, &raison)) return true;
  }
  dialogs().message(FrEn(QStringLiteral("Le texte libre %1 n'a pas pu être lu : %2"),
                         QStringLiteral("The free text %1 could not be read: %2"))
                        .arg(fichier, raison),
                    Icon::Critical, Buttons::Ok, core::TitreMessages);
  return false;
}

// ---- Couverture

Couverture::Couverture() {
  Couverture1 = new QLabel;
  Couverture1->setAlignment(Qt::AlignCenter);
  defilement_ = new QScrollArea;
  defilement_->setWidget(Couverture1);
  // The label follows the scroll area's size, so a picture smaller than the window stays centred.
  defilement_->setWidgetResizable(true);
  Retour = new QPushButton;
  auto* v = new QVBoxLayout(this);
  v->addWidget(defilement_, 1);
  v->addWidget(Retour, 0, Qt::AlignRight);
  platform::ui::relier(Retour, &QPushButton::clicked, this, &Couverture::Retour_Click);
}

void Couverture::Form_Load() {
  setWindowTitle(FrEn(QStringLiteral("Image associée au document"), QStringLiteral("Image associated to the document")));
  Retour->setText(FrEn(QStringLiteral("Retour"), QStringLiteral("back")));
}

void Couverture::MontrerImage(const QImage& image) {
  Couverture1->setPixmap(QPixmap::fromImage(image));
  // The window is the picture plus what surrounds it: margins, the scroll area's frame and
  // the button row. A picture larger than the screen gets the whole screen and scroll bars.
  const QMargins marges = layout()->contentsMargins();
  // The frame counts on both sides: a frame width of 1 adds 2 pixels.
  const int cadre = 2 * defilement_->frameWidth();
  const QSize autour(marges.left() + marges.right() + cadre,
                     marges.top() + marges.bottom() + cadre + std::max(layout()->spacing(), 0) +
                         Retour->sizeHint().height());
  // The window's frame: the real one once shown, else the style's title bar and a border.
  QMargins cadreFenetre(geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
                        frameGeometry().right() - geometry().right(), frameGeometry().bottom() - geometry().bottom());
  // Before the window is first shown, frameGeometry equals geometry and all four margins are zero.
  if (cadreFenetre.isNull()) {
    const int bord = 4;
    cadreFenetre = QMargins(bord, style()->pixelMetric(QStyle::PM_TitleBarHeight) + bord, bord, bord);
  }
  const QSize horsCadre(cadreFenetre.left() + cadreFenetre.right(), cadreFenetre.top() + cadreFenetre.bottom());
  const QRect ecran = platform::ui::EcranDisponible(this);
  // Example: an 800x600 picture with 24x70 around it gives 824x670. That fits a 1280x800 screen
  // less an 8x30 frame (1272x770) and is kept. A 2000x1500 picture is cut to 1272x770 and scrolls.
  const QSize taille = (image.size() + autour).boundedTo(ecran.size() - horsCadre);
  resize(taille);
  // Centred on the screen, frame included.
  move(ecran.left() + (ecran.width() - taille.width() - horsCadre.width()) / 2,
       ecran.top() + (ecran.height() - taille.height() - horsCadre.height()) / 2);
}

void Couverture::Retour_Click() {
  platform::ui::WaitCursor sablier;
  Screens::unload<Couverture>();
  // Context 30 brings back the card; any other context brings back the grid.
  if (cataloguing::ContexteChoix == 30) Screens::show<NoticeISBD>();
  else Screens::show<NoticeUtilisateur>();
}

void Couverture::closeEvent(QCloseEvent* e) try {
  // The close is refused because Retour_Click unloads the window itself. The function-level try
  // keeps any exception from leaving the event handler.
  e->ignore();
  Retour_Click();
} catch (...) { platform::ui::ErreurGestionnaire(); }

// ---- frmEditeur2

frmEditeur2::frmEditeur2() {
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  menuBar = new QMenuBar(this);
  v->setMenuBar(menuBar);
  mnuFileItem3 = menuBar->addAction(QString());
  platform::ui::relier(mnuFileItem3, &QAction::triggered, this, [this] { mnuFileItem_Click(3); });
  txtEdit = new QTextEdit(this);
  txtEdit->setReadOnly(true);
  v->addWidget(txtEdit);
}

void frmEditeur2::Form_Load() {
  mnuFileItem3->setText(FrEn(QStringLiteral("&Retour"), QStringLiteral("&Quit")));
  // The box fills the window through the layout, at every size.
  resize(640, 480);
  // The window is centred on the primary screen's available area; with no screen it stays where it
  // is.
  if (const QScreen* ecran = QGuiApplication::primaryScreen())
    move(ecran->availableGeometry().center() - rect().center());
}

// The index is not used.
void frmEditeur2::mnuFileItem_Click(int) { hide(); }

void frmEditeur2::closeEvent(QCloseEvent* e) try {
  // Closing the viewer through its frame ends the program, as the quit dialog's OK does:
  // behind this modal window every write is committed.
  e->accept();
  hide();
  cataloguing::FermerEditeur(0);
} catch (...) { platform::ui::ErreurGestionnaire(); }

}  // namespace notice
