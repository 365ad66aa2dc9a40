/*
 * Test fixture for the search screens. `document` writes one Livre row, then files its title
 * entries and its author, subject, publisher, collection, genre, Dewey and location links by
 * setting core's current-value globals before each filing call. `SetUp` resets the core, shell and
 * search globals the searches read and registers the search screens. It also replaces both notice
 * displays with recorders that append to `notices`. `trouves` drives the simple search screen and
 * returns either the recorded notice numbers or the numbers in the homonym list it opened.
 */
#pragma once
// A small catalogue written and filed as the document save writes and files it, the search
// screens registered, and a record of the notices the searches open.

#include <gtest/gtest.h>

#include <QListWidget>
#include <QStringList>
#include <vector>

#include "cataloguing/state.h"
#include "core/codes.h"
#include "core/comparison_key.h"
#include "core/database.h"
#include "core/documents.h"
#include "core/filing.h"
#include "core/headings.h"
#include "core/see_references.h"
#include "core/settings.h"
#include "core/text.h"
#include "fixture.h"
#include "platform/db/transaction.h"
#include "platform/ui/screens.h"
#include "search/install.h"
#include "search/listehomonymes.h"
#include "search/rechdoc.h"
#include "search/state.h"
#include "shell/state.h"

namespace searchtest {

using platform::ui::Screens;

// Filing fields for one test document. The defaults give every document an author with role A,
// support L and section A; any other field left empty is skipped by `document`.
struct Doc {
  QString titre{};
  QString auteur = QStringLiteral("Dupont, Jean");
  QString role = QStringLiteral("A");
  QString support = QStringLiteral("L");
  QString section = QStringLiteral("A");
  QString stitre1{}, stitre2{};
  QString matiere{}, editeur{}, collection{}, codegenre{}, libelleGenre{}, dewey{}, lieu{};
  QString codbarre{};
  QString deweyAV{};  // audiovisual Dewey number
};

class SearchTest : public testsupport::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    core::TitreMessages = QStringLiteral("LEXORA Pro 4.0");
    core::Nbrechcar = 6;
    core::FiltreSupport = 0;
    core::FiltreFonds = 0;
    core::CodeSupportFiltre.clear();
    core::OrigineRecherche = 1;
    core::NoLivreCourant = 0;
    shell::EtatMotPasse = QStringLiteral("O");
    shell::InitFaite = QStringLiteral("O");  // the main window a menu button shows starts nothing
    shell::PresentationNormale = 1;
    search::NbLivresTrouves = search::PositionListe = 0;
    search::ListeNoLivres.fill(QString());
    search::InstallerEcransRecherche();
    // Each recorder stores its kind and the current document number, e.g. "ISBD 12"; `trouves`
    // reads the number back from the text after the first space.
    search::AfficherNotice[0] = [this] { notices << QStringLiteral("ISBD %1").arg(core::NoLivreCourant); };
    search::AfficherNotice[1] = [this] { notices << QStringLiteral("Normale %1").arg(core::NoLivreCourant); };
  }
  void TearDown() override {
    // Both notice lambdas capture `this`, so clearing them stops a later caller from reaching a
    // destroyed fixture.
    search::AfficherNotice = {};
    core::DechargerListeHomonymes = {};
    core::AfficherRechercheOrigine = {};
    DbTest::TearDown();
  }

  // Files an other title of document `no`, with its author, under the caller's transaction.
  static void autreTitre(long long no, const QString& titre, const QString& auteur) {
    // `CreerAutreTitre` is called with the number, title, author and role set. The comparison keys
    // (title 60 wide, mode 1; author 20 wide, mode 0) and codes A and 0 are then set before
    // `AjouterIndexTitre` files the entry.
    core::IndiceTravail = no;
    core::TitreCourant = titre;
    core::AuteurCourant = auteur;
    core::CodauteurCourant = QStringLiteral("A");
    core::NoSeqTitre = 0;
    core::CreerAutreTitre();
    core::TitreCompCourant = core::CalculerComp(core::TitreCourant, 60, 1);
    core::AuteurCompCourant = core::CalculerComp(core::AuteurCourant, 20, 0);
    core::CodetitCourant = QStringLiteral("A");
    core::NoStitCourant = QStringLiteral("0");
    core::AjouterIndexTitre(no);
  }

  // Writes and files one document; returns its number.
  long long document(const Doc& d) {
    using namespace core;
    // Everything this method writes is committed together at the end.
    platform::db::Transaction t(db());
    const long long no = PrendreNumero(QStringLiteral("live"));
    const QString triAuteur = CalculerComp(d.auteur, 20, 0);
    // A 30-character key, different from the 60-character key the title index gets; it is used
    // only as `TitreCourant` for the author link.
    const QString triTitre = CalculerComp(d.titre, 30, 1);
    AjouterLigne(QStringLiteral("Livre"),
                 {{"No_int_livre", no},
                  {"titre", Pad(d.titre, 60)},
                  {"Stitre1", Pad(d.stitre1, 60)},
                  {"Stitre2", Pad(d.stitre2, 60)},
                  {"Auteur1", Pad(d.auteur, 50)},
                  {"CodeAuteur1", d.role},
                  {"support", d.support},
                  {"Section", d.section},
                  {"codegenre", Pad(d.codegenre, 3)},
                  {"Dewey", d.dewey.isEmpty() ? Space(9) : CalculerComp(d.dewey, 9, 2)},
                  {"codbarre", Pad(d.codbarre, 13)},
                  {"dispo", QStringLiteral("1")}});
    // Set once before the title entries, which are all filed with this author key.
    AuteurCompCourant = triAuteur;
    // Blank texts file nothing. The main title is filed with code " " and number 0, the subtitles
    // with code S and numbers 1 and 2.
    auto titre = [&](const QString& texte, const char* codetit, const char* noStit) {
      if (isBlank(texte)) return;
      TitreCompCourant = CalculerComp(texte, 60, 1);
      CodetitCourant = QString::fromLatin1(codetit);
      NoStitCourant = QString::fromLatin1(noStit);
      AjouterIndexTitre(no);
    };
    titre(d.titre, " ", "0");
    titre(d.stitre1, "S", "1");
    titre(d.stitre2, "S", "2");
    IndiceTravail = no;
    TitreCourant = triTitre;
    AuteurCourant = Pad(d.auteur, 70);
    CodauteurCourant = d.role;
    CodeARCourant = QStringLiteral("A");
    LierAuteurDocument();
    // The 70-character form serves only the author link; afterwards the global is left holding the
    // comparison key.
    AuteurCourant = triAuteur;
    if (!d.matiere.isEmpty()) {
      MatiereCourante = Pad(d.matiere, 70);
      MatCompCourant = CalculerComp(d.matiere, 20, 0);
      CodeMRCourant = QStringLiteral("M");
      LierMatiereDocument();
    }
    if (!d.editeur.isEmpty()) {
      EditeurCourant = Pad(d.editeur, 70);
      EditeurCompCourant = CalculerComp(d.editeur, 20, 0);
      LierEditeurDocument();
    }
    if (!d.collection.isEmpty()) {
      CollectionCourante = Pad(d.collection, 70);
      CollecCompCourant = CalculerComp(d.collection, 20, 0);
      NumCollecCourant.clear();
      LierCollectionDocument();
    }
    if (!d.codegenre.isEmpty()) {
      CodeGenreCourant = Pad(d.codegenre, 3);
      LibelleGenreCourant = d.libelleGenre;
      LierGenreDocument();
    }
    if (!d.dewey.isEmpty()) {
      DeweyCourant = d.dewey;
      // The label is fixed for each kind: Sports for the book Dewey number, Musique for the
      // audiovisual one.
      LibelleDeweyCourant = QStringLiteral("Sports");
      LierDeweyLivre();
    }
    if (!d.deweyAV.isEmpty()) {
      DeweyCourant = d.deweyAV;
      LibelleDeweyCourant = QStringLiteral("Musique");
      LierDeweyAudiovisuel();
    }
    if (!d.lieu.isEmpty()) {
      LieustockCourant = Pad(d.lieu, 15);
      LibelleLieuCourant = QStringLiteral("Salle");
      LierLocalisationDocument();
    }
    t.commit();
    return no;
  }

  // A rejected author form pointing to accepted author heading `vers`.
  long long renvoiAuteur(const QString& forme, long long vers) {
    using namespace core;
    platform::db::Transaction t(db());
    AuteurCourant = Pad(forme, 70);
    AuteurCompCourant = CalculerComp(forme, 20, 0);
    CodauteurCourant = QStringLiteral("A");
    // Code R marks the form as rejected; `IndiceTravail` carries the accepted heading it points
    // to, and the value `CreerAuteurRenvoi` returns is passed back.
    CodeARCourant = QStringLiteral("R");
    IndiceTravail = vers;
    const long long n = CreerAuteurRenvoi();
    t.commit();
    return n;
  }

  long long numeroAuteur(const QString& nom) {
    // Only accepted headings (CodeAR 'A') match, and the stored form must equal `nom` exactly.
    return core::db()
        .scalar(QStringLiteral("SELECT No_int_auteur FROM Auteur WHERE auteur = ? AND CodeAR = 'A'"), {nom})
        .toLongLong();
  }

  static QStringList lignes(const QListWidget* l) {
    QStringList r;
    for (int i = 0; i < l->count(); ++i) r << l->item(i)->text();
    return r;
  }
  // The numbers of the current result list.
  static std::vector<long long> listes() {
    std::vector<long long> r;
    // The list is 1-based: entries 1 to `NbLivresTrouves` are read and entry 0 is skipped, so a
    // count of 2 reads entries 1 and 2.
    for (int i = 1; i <= search::NbLivresTrouves; ++i) r.push_back(core::Val(search::ListeNoLivres[std::size_t(i)]));
    return r;
  }
  static bool listeAffichee() {
    // The screen's load state is checked first so that `get` is only called on a loaded screen.
    return Screens::isLoaded<search::ListeHomonymes>() && Screens::get<search::ListeHomonymes>()->isVisible();
  }

  // The documents a search typed in the simple search finds: the notice it opens, or its list.
  std::vector<long long> trouves(QRadioButton* search::Rechdoc::*critere, const QString& tape) {
    notices.clear();
    dialogs.clear();
    auto* r = Screens::show<search::Rechdoc>();
    // ISBD is checked so that an opened notice is recorded through display 0.
    r->ISBD->setChecked(true);
    (r->*critere)->setChecked(true);
    // The criterion's click handler runs before the value is typed, as it would after a user's
    // click.
    r->Critere_Click();
    r->ValRecherche->setEditText(tape);
    r->Valider_Click();
    std::vector<long long> docs;
    for (const QString& n : notices) docs.push_back(n.section(' ', 1).toLongLong());
    if (listeAffichee()) {
      // When the list is shown, its numbers replace any recorded notice numbers; `Retour_Click`
      // then closes it.
      docs = listes();
      Screens::get<search::ListeHomonymes>()->Retour_Click();
    }
    // The search screen is unloaded only if it is still loaded, leaving no screen behind for the
    // next call.
    if (Screens::isLoaded<search::Rechdoc>()) Screens::unload<search::Rechdoc>();
    return docs;
  }

  // Filled by the notice recorders and cleared at the start of each `trouves` call.
  QStringList notices;
};

}  // namespace searchtest
