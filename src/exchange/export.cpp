/*
 * Exports the documents of a search request, a result list or the whole catalogue from a screen
 * where the user picks the target program, the format, the placement and the file. `OuvrirExport`
 * stores the request in `demande` and shows the screen. The OK button sends control to one of
 * three exporters: fixed-length records, a delimited text file or a workbook. Each exporter pulls
 * its documents through `PourChaqueDocument` and reports what the code page could not hold.
 * Closing the screen, by OK or by back, unloads it and then runs the caller's `retour`, so that
 * callback is what brings the user back.
 */
#include "exchange/export.h"

#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "core/database.h"
#include "core/errors.h"
#include "core/settings.h"
#include "core/text.h"
#include "exchange/export2.h"
#include "exchange/fiche_echange.h"
#include "platform/db/transaction.h"
#include "platform/files/record_file.h"
#include "platform/runtime_error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/piege.h"
#include "platform/ui/screens.h"
#include "platform/ui/wait_cursor.h"
#include "shell/patiencefrm.h"
#include "exchange/export_file.h"
#include "shell/targets.h"

namespace exchange {

using core::FrEn;
using platform::ui::Buttons;
using platform::ui::Icon;
using platform::ui::Screens;
using Portee = search::DemandeExport::Portee;

namespace {

// Bytes p to p + 1,170 of a record are locked while it is written.
constexpr std::int64_t kVerrou = kLongueurFiche + 1;

QString texteProgression() {
  return FrEn(QStringLiteral("Exportation des données en cours "), QStringLiteral("Running Export Data"));
}

// The path is shown with the platform's own separators, followed by the system's or the file
// layer's reason.
void signalerEcriture(const QString& chemin, const QString& cause) {
  platform::ui::dialogs().message(FrEn(QStringLiteral("Le fichier %1 n'a pas pu être écrit : %2"),
                                       QStringLiteral("The file %1 could not be written: %2"))
                                      .arg(QDir::toNativeSeparators(chemin), cause),
                                  Icon::Critical, Buttons::Ok, core::TitreMessages);
}

// The end of a byte export says what the code page could not hold, and where.
void direRemplacements(const PertesExport& pertes) {
  const QString texte = pertes.message();
  if (!texte.isEmpty()) platform::ui::dialogs().message(texte, Icon::Information, Buttons::Ok, core::TitreMessages);
}

// True when `core::Langue` equals one of the codes: with `Langue` "4", `edition({"2", "4"})` is
// true and `edition({"1"})` is false.
bool edition(std::initializer_list<const char*> codes) {
  for (const char* c : codes)
    if (core::Langue == QLatin1String(c)) return true;
  return false;
}

}  // namespace

// When the screen cannot be obtained, the request is dropped and nothing is shown.
void OuvrirExport(const search::DemandeExport& demande) {
  Export* e = Screens::get<Export>();
  if (!e) return;
  e->demande = demande;
  Screens::show<Export>();
}

void OuvrirExportCatalogue() {
  // The whole catalogue, with no document number; on return the management menu opens when that
  // target is set.
  OuvrirExport({Portee::Catalogue, 0, [] {
                  if (const auto& menu = shell::cible(shell::Cible::Gestion)) menu();
                }});
}

// Routes the search side's export requests to this screen.
void InstallerExport() { search::AfficherExport = &OuvrirExport; }

// Only the widgets, their layout, default choices and connections are set up here; every text is
// set in `Form_Load`.
Export::Export() {
  Cadre1 = new QGroupBox(this);
  Excel = new QRadioButton(Cadre1);
  Lotus123 = new QRadioButton(Cadre1);
  Lexora = new QRadioButton(Cadre1);
  Works3 = new QRadioButton(Cadre1);
  auto* l1 = new QVBoxLayout(Cadre1);
  for (QWidget* w : {(QWidget*)Excel, (QWidget*)Lotus123, (QWidget*)Lexora, (QWidget*)Works3}) l1->addWidget(w);

  Cadre2 = new QGroupBox(this);
  FormatLx = new QRadioButton(Cadre2);
  FormatUnimarc = new QRadioButton(Cadre2);
  Standard = new QRadioButton(Cadre2);
  Personnalise = new QRadioButton(Cadre2);
  auto* l2 = new QVBoxLayout(Cadre2);
  for (QWidget* w : {(QWidget*)FormatLx, (QWidget*)FormatUnimarc, (QWidget*)Standard, (QWidget*)Personnalise})
    l2->addWidget(w);

  Frame1 = new QGroupBox(this);
  AuDebut = new QRadioButton(Frame1);
  ALaFin = new QRadioButton(Frame1);
  auto* l3 = new QVBoxLayout(Frame1);
  l3->addWidget(AuDebut);
  l3->addWidget(ALaFin);

  Frame2 = new QGroupBox(this);
  CR = new QCheckBox(Frame2);
  LF = new QCheckBox(Frame2);
  auto* l4 = new QHBoxLayout(Frame2);
  l4->addWidget(CR);
  l4->addWidget(LF);

  Label1 = new QLabel(this);
  Separateur = new QComboBox(this);
  Etiquette1 = new QLabel(this);
  NomFichier = new QLineEdit(this);
  ExecutionProg = new QCheckBox(this);
  ZoneTransfert = new QLabel(this);
  ZoneTransfert->hide();
  Valider2 = new QPushButton(this);
  Retour = new QPushButton(this);

  auto* grille = new QGridLayout;
  grille->addWidget(Cadre1, 0, 0);
  grille->addWidget(Cadre2, 0, 1);
  grille->addWidget(Frame1, 1, 0);
  grille->addWidget(Frame2, 1, 1);
  grille->addWidget(Label1, 2, 0);
  grille->addWidget(Separateur, 2, 1);
  grille->addWidget(Etiquette1, 3, 0);
  grille->addWidget(NomFichier, 3, 1);
  grille->addWidget(ExecutionProg, 4, 0, 1, 2);
  auto* boutons = new QHBoxLayout;
  boutons->addStretch();
  boutons->addWidget(Valider2);
  boutons->addWidget(Retour);
  auto* tout = new QVBoxLayout(this);
  tout->addLayout(grille);
  tout->addLayout(boutons);

  // These defaults match Excel, which `Form_Load` applies again through `Excel_Click`. Lotus 1-2-3
  // and UNIMARC stay disabled, so `Valider2_Click` never meets them.
  Excel->setChecked(true);
  Lotus123->setEnabled(false);
  FormatUnimarc->setEnabled(false);
  Standard->setChecked(true);
  AuDebut->setChecked(true);

  platform::ui::relier(Excel, &QRadioButton::clicked, this, [this] { Excel_Click(); });
  platform::ui::relier(Lexora, &QRadioButton::clicked, this, [this] { Lexora_Click(); });
  platform::ui::relier(Works3, &QRadioButton::clicked, this, [this] { Works3_Click(); });
  platform::ui::relier(Personnalise, &QRadioButton::clicked, this, [this] { Personnalise_Click(); });
  platform::ui::relier(Valider2, &QPushButton::clicked, this, [this] { Valider2_Click(); });
  platform::ui::relier(Retour, &QPushButton::clicked, this, [this] { Retour_Click(); });
}

void Export::Form_Load() {
  const bool fr = core::Francais();
  // Editions "2" and "4" name the record program Tavelo; all others call it Lexora.
  const bool tavelo = edition({"2", "4"});
  setWindowTitle(fr ? QStringLiteral("Export de données de la liste") : QStringLiteral("List data Export"));
  Cadre1->setTitle(fr ? QStringLiteral("Vers le programme") : QStringLiteral("To the program"));
  Excel->setText(QStringLiteral("Excel"));
  Lotus123->setText(QStringLiteral("Lotus 123 "));
  Lexora->setText(tavelo ? QStringLiteral("Tavelo") : QStringLiteral("Lexora"));
  Works3->setText(fr ? QStringLiteral("Fichier ASCII") : QStringLiteral("ASCII file"));
  Cadre2->setTitle(fr ? QStringLiteral("Transfert de données") : QStringLiteral("Data transfert"));
  // Language "1" and "2" give the French word order and "4" the English one; any other code falls
  // back to the English Lexora label.
  if (core::Langue == QLatin1String("1"))
    FormatLx->setText(QStringLiteral("Format Lexora"));
  else if (core::Langue == QLatin1String("2"))
    FormatLx->setText(QStringLiteral("Format Tavelo"));
  else if (core::Langue == QLatin1String("4"))
    FormatLx->setText(QStringLiteral("Tavelo Format"));
  else
    FormatLx->setText(QStringLiteral("Lexora Format"));
  FormatUnimarc->setText(fr ? QStringLiteral("Format UNIMARC") : QStringLiteral("UNIMARC Format"));
  Standard->setText(QStringLiteral("Standard"));
  Personnalise->setText(fr ? QStringLiteral("Personnalisé") : QStringLiteral("Customize"));
  Frame1->setTitle(fr ? QStringLiteral("A mettre :") : QStringLiteral("To put :"));
  AuDebut->setText(fr ? QStringLiteral("Au début") : QStringLiteral("At the beginning"));
  ALaFin->setText(fr ? QStringLiteral("A la fin") : QStringLiteral("At the end"));
  Frame2->setTitle(fr ? QStringLiteral("Fin document") : QStringLiteral("End document"));
  CR->setText(QStringLiteral("CR"));
  LF->setText(QStringLiteral("LF"));
  Label1->setText(fr ? QStringLiteral("Séparateur de champ") : QStringLiteral("Field separator"));
  Etiquette1->setText(fr ? QStringLiteral("Nom du fichier :") : QStringLiteral("File name :"));
  ExecutionProg->setText(fr ? QStringLiteral("Exécuter le programme") : QStringLiteral("Run the program"));
  Valider2->setText(QStringLiteral("OK"));
  Retour->setText(fr ? QStringLiteral("Retour") : QStringLiteral("back"));
  Separateur->clear();
  Separateur->addItems({QStringLiteral(";"), QStringLiteral(","), QStringLiteral("."), QStringLiteral("-"),
                        QStringLiteral("Tab")});
  Separateur->setCurrentIndex(0);
  // Leaves the screen in the Excel state whatever was chosen on an earlier visit.
  Excel_Click();
}

// Excel takes a workbook only, so there is no separator; Standard is checked again each time.
void Export::Excel_Click() {
  NomFichier->setText(QStringLiteral("Lexorium.xls"));
  Standard->setEnabled(true);
  Standard->setChecked(true);
  Personnalise->setEnabled(true);
  ExecutionProg->setEnabled(true);
  FormatLx->setEnabled(false);
  FormatUnimarc->setEnabled(false);
  Separateur->setEnabled(false);
  Label1->setEnabled(false);
}

// The record file goes to the data directory, and only the record format applies to it, so every
// other choice is disabled.
void Export::Lexora_Click() {
  NomFichier->setText(core::RepertoireDonnees + QStringLiteral("Lexorium.dat"));
  Standard->setEnabled(false);
  Personnalise->setEnabled(false);
  ExecutionProg->setEnabled(false);
  FormatUnimarc->setEnabled(false);
  Separateur->setEnabled(false);
  Label1->setEnabled(false);
  FormatLx->setEnabled(true);
  FormatLx->setChecked(true);
}

void Export::Works3_Click() {
  NomFichier->setText(QStringLiteral("Lexorium.txt"));
  Standard->setEnabled(true);
  Personnalise->setEnabled(true);
  ExecutionProg->setEnabled(true);
  Separateur->setEnabled(true);
  Label1->setEnabled(true);
  FormatLx->setEnabled(false);
  FormatUnimarc->setEnabled(false);
  // Coming from Lexora, the now-disabled record format may still be checked; Standard takes its
  // place so the group keeps a valid choice.
  if (FormatLx->isChecked()) Standard->setChecked(true);
}

// The column choice made on that screen is read later through `Export2::coches()` for as long as
// that screen stays loaded.
void Export::Personnalise_Click() {
  if (Personnalise->isChecked()) Screens::showModal<Export2>();
}

void Export::Valider2_Click() {
  // Opened before any exporter runs and held until this method returns, across every document
  // read.
  platform::db::ReadTransaction lecture(core::db());
  bool fait = false;
  try {
    // With no branch taken, `fait` stays false and the screen stays open.
    if (Lexora->isChecked())
      fait = ExporterFormatLexora();
    else if (Works3->isChecked())
      fait = ExporterTexte();
    else if (Excel->isChecked())
      fait = ExporterClasseur();
  } catch (const platform::RuntimeError& e) {
    core::TraiterErreur(e);
    fait = false;
  } catch (const std::exception& e) {
    // A failed allocation among them: the catalogue built in memory is freed on the way here.
    core::TraiterErreur(e);
    fait = false;
  } catch (...) {
    core::TraiterErreur(platform::RuntimeError(platform::err::DbGeneric, QStringLiteral("Unknown error")));
    fait = false;
  }
  // A failed export stays on this screen, so the user sees it did not happen.
  if (!fait) return;
  // The column screen is dropped after a successful export, so the next one starts again from
  // `CochesInitiales()`.
  Screens::unload<Export2>();
  RetournerAppelant();
}

void Export::Retour_Click() {
  // The hourglass stays up while the screen unloads and the caller's return runs.
  platform::ui::WaitCursor sablier;
  RetournerAppelant();
}

void Export::closeEvent(QCloseEvent* e) try {
  // The window is not closed by Qt directly; it leaves the same way as the back button, so the
  // caller's `retour` still runs. Any exception is handed to `ErreurGestionnaire` so none leaves
  // the event handler.
  e->ignore();
  Retour_Click();
} catch (...) { platform::ui::ErreurGestionnaire(); }

void Export::RetournerAppelant() {
  // Copied first, since it is a member of this screen and `unload` may destroy the screen before
  // the call.
  const std::function<void()> retour = demande.retour;
  Screens::unload<Export>();
  if (retour) retour();
}

// `recevoir` returns false to stop the walk; the exporters return false when a write fails.
void Export::PourChaqueDocument(const std::function<bool(const DocumentExporte&)>& recevoir) {
  LecteurDocuments lecteur;
  DocumentExporte d;
  switch (demande.portee) {
    case Portee::Document:
      // A missing document exports nothing, and the callback's answer does not matter for a single
      // document.
      if (lecteur.lire(demande.noLivre, d)) recevoir(d);
      return;
    case Portee::Liste:
      // Entries count from 1 and stop at the result count or the list capacity, whichever is
      // smaller; each entry is text that `Val` turns into the document number.
      for (int k = 1; k <= search::NbLivresTrouves && k <= search::kCapaciteListeNoLivres; ++k) {
        core::db().betweenPieces();  // each document read whole, in one piece
        if (lecteur.lire(core::Val(search::ListeNoLivres[std::size_t(k)]), d) && !recevoir(d)) return;
      }
      return;
    case Portee::Catalogue: {
      shell::PatienceFrm* fenetre = Screens::get<shell::PatienceFrm>();
      const long long dernier = core::CompteurLivres;
      // The bar counts document numbers up to `CompteurLivres`, clamped to what an int holds.
      if (fenetre) fenetre->ProgressBar1->setMaximum(int(std::min<long long>(dernier, INT_MAX)));
      // The bar is repainted a few times a second, not at every document.
      QElapsedTimer horloge;
      horloge.start();
      lecteur.parcourir(dernier, [&](const DocumentExporte& doc) {
        // At most one repaint per 100 ms: a document read 40 ms after the last repaint moves no
        // bar.
        if (fenetre && horloge.elapsed() >= 100) {
          fenetre->Avancer(int(std::min<long long>(doc.numero, INT_MAX)));
          horloge.restart();
        }
        return recevoir(doc);
      });
      return;
    }
  }
}

// Writes one fixed record of `kLongueurFiche` bytes per document, record k starting at byte k ×
// `kLongueurFiche`.
bool Export::ExporterFormatLexora() {
  const bool auDebut = AuDebut->isChecked();
  const std::optional<QString> chemin = exchange::CheminFichierExport(NomFichier->text(), auDebut);
  if (!chemin) return false;
  shell::Patience patience(texteProgression());

  PertesExport pertes;
  // Each coded record also notes which of its fields lost characters, for the closing message.
  const auto coder = [&pertes](const DocumentExporte& d) {
    QStringList champs;
    const QByteArray fiche = CoderFicheEchange(d.champs, &pertes.remplaces, &champs);
    pertes.noter(d, champs);
    return fiche;
  };
  if (auDebut) {
    // A new file is written beside the old one and takes its place only when complete.
    QString erreur;
    // The final file is untouched until the rename, so a failure leaves the old file as it was and
    // deletes the temporary one.
    const QString temporaire = CreerFichierProvisoire(*chemin, erreur);
    if (temporaire.isEmpty()) {
      signalerEcriture(*chemin, erreur);
      return false;
    }
    platform::files::RecordFile f;
    long long n = 0;
    bool ok = f.open(temporaire, platform::files::RecordFile::Mode::ReadWrite);
    erreur = f.error();
    try {
      if (ok) PourChaqueDocument([&](const DocumentExporte& d) {
          // A failed write stops the walk; the error is read back from `f` after it.
          if (!f.writeAt(n * kLongueurFiche, coder(d), kVerrou)) return false;
          ++n;
          return true;
        });
    } catch (...) {
      f.close();
      QFile::remove(temporaire);
      throw;
    }
    // A write error recorded by the file without a false return still fails the run, and `sync`
    // must succeed before the rename.
    if (ok && !f.error().isEmpty()) ok = false;
    if (ok) ok = f.sync();
    if (!ok) erreur = f.error();
    f.close();
    // `std::rename` replaces the old file in one step; on failure the reason comes from `errno`.
    if (ok && std::rename(QFile::encodeName(temporaire).constData(), QFile::encodeName(*chemin).constData()) != 0) {
      ok = false;
      erreur = QString::fromLocal8Bit(std::strerror(errno));
    }
    if (!ok) {
      QFile::remove(temporaire);
      signalerEcriture(*chemin, erreur);
      return false;
    }
    // The zero-based position of the last record written: three records give 2, and none gives -1.
    NbExportes = n - 1;
    ExportConfirme = QStringLiteral("O");
    direRemplacements(pertes);
    return true;
  }

  // "A la fin": after the last whole record of the named file, whatever this run did before.
  platform::files::RecordFile f;
  if (!f.open(*chemin, platform::files::RecordFile::Mode::ReadWrite)) {
    signalerEcriture(*chemin, f.error());
    return false;
  }
  const std::int64_t taille = f.size();
  if (taille < 0) {
    signalerEcriture(*chemin, f.error());
    return false;
  }
  // A file of two whole records plus 300 bytes gives `premier` = 2 and keeps those 300 bytes in
  // `reste`; the new records overwrite them from byte 2 × `kLongueurFiche`.
  const std::int64_t premier = taille / kLongueurFiche;
  QByteArray reste;  // a partial record at the end, put back if the run fails
  if (taille > premier * kLongueurFiche && !f.readAt(premier * kLongueurFiche, taille - premier * kLongueurFiche, reste)) {
    signalerEcriture(*chemin, f.error());
    return false;
  }
  long long n = 0;
  QString erreur;
  // Puts the file back exactly as found: cut to its old length, then the partial tail rewritten.
  auto remettre = [&] {
    f.truncate(taille);
    if (!reste.isEmpty()) f.writeAt(premier * kLongueurFiche, reste);
    f.close();
  };
  try {
    PourChaqueDocument([&](const DocumentExporte& d) {
      if (!f.writeAt((premier + n) * kLongueurFiche, coder(d), kVerrou)) {
        erreur = f.error();
        return false;
      }
      ++n;
      return true;
    });
  } catch (...) {
    remettre();
    throw;
  }
  // A sync failure counts like a write failure and undoes the run too.
  if (erreur.isEmpty() && !f.sync()) erreur = f.error();
  if (!erreur.isEmpty()) {
    remettre();
    signalerEcriture(*chemin, erreur);
    return false;
  }
  f.close();
  // As at the start, the zero-based position of the last record, now counted from the file's first
  // record.
  NbExportes = premier + n - 1;
  direRemplacements(pertes);
  return true;
}

bool Export::ExporterClasseur() {
  // The workbook gets all its cells at once when written, so it is rebuilt in memory and written
  // from the start each time.
  QString nom = core::Trim(NomFichier->text());
  // The workbook we write is the newer format: "Lexorium.xls" becomes "Lexorium.xlsx".
  if (nom.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive)) nom += QLatin1Char('x');
  const bool auDebut = AuDebut->isChecked();
  // First resolved without the "at the beginning" flag; it is asked again with it only when an
  // existing file would be lost.
  std::optional<QString> chemin = exchange::CheminFichierExport(nom, false);
  if (!chemin) return false;
  // "A la fin" on the workbook this run wrote rewrites it with its rows; any other existing
  // file would be replaced, so the user is asked.
  const bool suite = !auDebut && !ClasseurExporte.chemin.isEmpty() && *chemin == ClasseurExporte.chemin;
  if (!suite && QFileInfo::exists(*chemin)) {
    chemin = exchange::CheminFichierExport(nom, true);
    if (!chemin) return false;
  }
  // Without the column screen loaded, the initial column choice applies.
  const Coches coches = Screens::isLoaded<Export2>() ? Screens::get<Export2>()->coches() : CochesInitiales();
  shell::Patience patience(texteProgression());

  QVector<platform::office::RecordingOutput::Cell> cellules;
  if (suite) cellules = ClasseurExporte.cellules;
  // A continued workbook keeps its earlier cells and goes on after the last row it wrote;
  // otherwise the first document lands on row 1, or on row 2 under the headings.
  int ligne = suite ? NoLigneFichier : 0;
  auto mettre = [&](const QStringList& valeurs) {
    // Columns count from 1; blank values make no cell, so such a cell stays empty in the workbook.
    for (qsizetype c = 0; c < valeurs.size(); ++c)
      if (!core::isBlank(valeurs[c])) cellules.push_back({ligne, int(c) + 1, valeurs[c]});
  };
  if (auDebut) {
    ligne = 1;
    mettre(EnTetes(coches));
  }
  PourChaqueDocument([&](const DocumentExporte& d) {
    ++ligne;
    mettre(Valeurs(d, coches));
    return true;
  });

  // Only the file writing is caught here; errors while reading documents go up to
  // `Valider2_Click`.
  try {
    std::unique_ptr<platform::office::Output> sortie = FabriqueClasseur();
    sortie->open(*chemin);
    for (const auto& c : cellules) sortie->putCell(c.row, c.column, c.value);
    sortie->close();
  } catch (const platform::RuntimeError& e) {
    signalerEcriture(*chemin, QString::fromUtf8(e.what()));
    return false;
  }
  // Remembered so that a later "at the end" on this same path continues from these cells and this
  // row.
  ClasseurExporte = {*chemin, std::move(cellules)};
  NoLigneFichier = ligne;
  // The workbook opens in its program only after it has been written and closed.
  if (ExecutionProg->isChecked()) platform::ui::dialogs().openDocument(*chemin);
  return true;
}

bool Export::ExporterTexte() {
  const bool auDebut = AuDebut->isChecked();
  const std::optional<QString> chemin = exchange::CheminFichierExport(NomFichier->text(), auDebut);
  if (!chemin) return false;
  const Coches coches = Screens::isLoaded<Export2>() ? Screens::get<Export2>()->coches() : CochesInitiales();
  // The list shows "Tab" for the tab character; any other entry is used as written.
  const QString separateur =
      Separateur->currentText() == QLatin1String("Tab") ? QStringLiteral("\t") : Separateur->currentText();
  const bool cr = CR->isChecked(), lf = LF->isChecked();
  shell::Patience patience(texteProgression());

  QByteArray octets;
  PertesExport pertes;
  const QStringList entetes = EnTetes(coches);
  // A new file starts with a line of the column headings.
  if (auDebut) octets += LigneTexte(entetes, separateur, false, false, &pertes.remplaces);
  // Each document becomes one line; `perdues` holds the column positions whose text the code page
  // could not hold, turned into heading names for the message.
  PourChaqueDocument([&](const DocumentExporte& d) {
    QList<qsizetype> perdues;
    octets += LigneTexte(Valeurs(d, coches), separateur, cr, lf, &pertes.remplaces, &perdues);
    QStringList champs;
    for (qsizetype i : perdues) champs << entetes.value(i);
    pertes.noter(d, champs);
    return true;
  });
  // A new file is written whole through `EcrireFichierExport`, which reports its own failures.
  if (auDebut) {
    if (!exchange::EcrireFichierExport(*chemin, octets)) return false;
    direRemplacements(pertes);
    return true;
  }

  // "A la fin" appends to the named file; a failed write cuts it back to its old length.
  QFile f(*chemin);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) {
    signalerEcriture(*chemin, f.errorString());
    return false;
  }
  // The old length, kept so a short write or a failed flush can cut the file back to it.
  const qint64 taille = f.size();
  if (f.write(octets) != octets.size() || !f.flush()) {
    const QString erreur = f.errorString();
    f.resize(taille);
    f.close();
    signalerEcriture(*chemin, erreur);
    return false;
  }
  f.close();
  direRemplacements(pertes);
  return true;
}

}  // namespace exchange
