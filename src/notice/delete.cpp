#include "notice/delete.h"

#include <optional>

#include "cataloguing/save_titles.h"
#include "cataloguing/state.h"
#include "core/codes.h"
#include "core/comparison_key.h"
#include "core/database.h"
#include "core/documents.h"
#include "core/errors.h"
#include "core/filing.h"
#include "core/headings.h"
#include "core/settings.h"
#include "core/statistics.h"
#include "core/text.h"
#include "notice/ligne_livre.h"
#include "notice/notice.h"
#include "platform/db/transaction.h"
#include "platform/ui/dialogs.h"
#include "platform/runtime_error.h"
#include "platform/ui/screens.h"
#include "search/rechdoc.h"
#include "shell/patiencefrm.h"

namespace notice {

using core::CalculerComp;
using core::isBlank;
using core::MemeTexte;
using core::Pad;
using core::Recordset;
using platform::ui::Screens;

namespace {

void etape(const char* nom) {
  if (CrochetEtapeSuppression) CrochetEtapeSuppression(QString::fromLatin1(nom));
}

// The hit of the last key search in ResultatA whose text (and role) is the stored one.
std::optional<long long> parTexte(int count, const char* colTexte, const char* colNumero, const QString& texte,
                                  const QString& role = {}) {
  for (int i = 0; i < count; ++i) {
    core::ResultatA.moveTo(i);
    if (!MemeTexte(core::ResultatA.str(QString::fromUtf8(colTexte)), texte)) continue;
    if (!role.isNull() && Pad(core::ResultatA.str(QStringLiteral("Codauteur")), 1) != Pad(role, 1)) continue;
    return core::ResultatA.number(QString::fromUtf8(colNumero));
  }
  return std::nullopt;
}

void delierAuteur(long long no, const QString& nom70, const QString& role, cataloguing::VedettesAReviser& v) {
  const QString cle = CalculerComp(nom70, 20, 0);
  if (isBlank(cle)) return;
  int count = 0;
  core::RechercherAuteurs(cle, Pad(role, 1), 21, count);
  if (const auto h = parTexte(count, "auteur", "No_int_auteur", nom70, Pad(role, 1))) {
    core::SupprimerLienAuteur(*h, no);
    v.auteurs.insert(*h);
  }
}

// Deletes the rows of `table` that `where` selects; the numbers in `colonne` go to `numeros`.
void supprimerLignes(const QString& table, const QString& where, const QVariantList& params,
                     const char* colonne = nullptr, std::set<long long>* numeros = nullptr) {
  Recordset r = core::db().select(table, where, params);
  while (r.count() > 0) {
    r.moveFirst();
    if (numeros) numeros->insert(r.field(QString::fromUtf8(colonne)).toLongLong());
    r.deleteCurrent();
  }
}

void supprimer(long long no) {
  etape("stat_fonds");
  core::MajStatFonds(QStringLiteral("S"));

  const LigneLivre l = LigneLivre::depuis(core::LivreCourant);
  const auto t = [&l](const char* c) { return l.texte(QString::fromUtf8(c)); };
  cataloguing::NoLivreCreeTexte = cataloguing::NoLivreTexte;
  core::IndiceTravail = no;
  cataloguing::VedettesAReviser v;

  etape("cllti");
  const QString cleAuteur1 = CalculerComp(t("Auteur1"), 20, 0);
  const struct {
    QString texte;
    const char* codetit;
    const char* noStit;
  } titres[] = {{t("titre") + t("ExtTitre") + t("Ext2_Titre"), " ", "0"},
                {t("Stitre1"), "S", "1"},
                {t("Stitre2"), "S", "2"}};
  for (const auto& e : titres) {
    const QString cle = CalculerComp(e.texte, 60, 1);
    if (!isBlank(cle))
      core::SupprimerIndexTitre(cle, cleAuteur1, QString::fromLatin1(e.codetit), QString::fromLatin1(e.noStit), no);
  }

  etape("auteurs");
  for (int n = 1; n <= 5; ++n)
    delierAuteur(no, Pad(l.texte(QStringLiteral("Auteur%1").arg(n)), 70),
                 l.texte(QStringLiteral("CodeAuteur%1").arg(n)), v);

  etape("editeurs");
  for (const char* col : {"editeur", "Editeur2"}) {
    const QString texte = Pad(t(col), 70);
    const QString cle = CalculerComp(texte, 20, 0);
    if (isBlank(cle)) continue;
    int count = 0;
    core::RechercherEditeurs(cle, 20, count);
    if (const auto h = parTexte(count, "editeur", "No_int_editeur", texte)) {
      core::SupprimerLienEditeur(*h, no);
      v.editeurs.insert(*h);
    }
  }
  etape("collection");
  {
    const QString texte = Pad(t("Collection"), 70);
    const QString cle = CalculerComp(texte, 20, 0);
    int count = 0;
    if (!isBlank(cle) && core::RechercherCollections(cle, 20, count) > 0) {
      if (const auto h = parTexte(count, "Collection", "No_int_collec", texte)) {
        core::SupprimerLienCollection(*h, no);
        v.collections.insert(*h);
      }
    }
  }

  etape("matieres");
  for (const char* col : {"Matière1", "matière2", "Matière3", "Matière4"}) {
    const QString texte = Pad(t(col), 70);
    const QString cle = CalculerComp(texte, 20, 0);
    if (isBlank(cle)) continue;
    int count = 0;
    core::RechercherMatieres(cle, 20, count);
    if (const auto h = parTexte(count, "vedette", "No_int_mat", core::LTrim(texte))) {
      core::SupprimerLienMatiere(*h, no);
      v.matieres.insert(*h);
    }
  }

  etape("genre");
  if (!isBlank(t("codegenre"))) core::SupprimerLienGenre(Pad(t("codegenre"), 3), no);

  // The Dewey number is in the table the save filed it in: the audiovisual one for discs,
  // videos and CD-ROMs, the book one for books and the user's media.
  etape("dewey");
  const QString dewey = Pad(t("Dewey"), 9);
  if (!isBlank(dewey)) {
    const QString support = t("support");
    const bool audiovisuel = support == core::kSupportDisque || support == core::kSupportVideo ||
                             support == core::kSupportCdrom;
    int count = 0;
    if (audiovisuel) core::RechercherDeweyAudiovisuel(dewey, 9, count);
    else core::RechercherDeweyLivre(dewey, 9, count);
    if (count > 0) {
      core::ResultatA.moveFirst();
      const long long h = core::ResultatA.number(QStringLiteral("No_int_dewey"));
      if (audiovisuel) core::SupprimerLienDeweyAudiovisuel(h, no);
      else core::SupprimerLienDeweyLivre(h, no);
    }
  }

  etape("lieu");
  if (!isBlank(t("Lieustock"))) {
    core::IndiceTravail = no;
    core::LieustockCourant = Pad(t("Lieustock"), 15);
    core::SupprimerLienLocalisation();
  }
  etape("origine");
  if (!isBlank(t("Don"))) {
    core::IndiceTravail = no;
    core::OrigineCourante = t("Don");
    core::SupprimerLienOrigine();
  }

  etape("autres titres");
  int nbAutres = 0;
  core::LireAutresTitres(nbAutres);
  for (int i = 1; i <= nbAutres; ++i) {
    const QString e = core::ListeNomsAutresTitres[std::size_t(i)];
    const QString titre = e.left(200), auteur = e.mid(200, 70), role = e.mid(270, 1);
    core::SupprimerIndexTitre(CalculerComp(titre, 60, 1), CalculerComp(auteur, 20, 0), QStringLiteral("A"),
                              QStringLiteral("0"), no);
    core::TitreCourant = titre;
    core::SupprimerAutreTitre();
    delierAuteur(no, auteur, role, v);
  }

  // Its reservations go with it: the members waiting for it would wait for nothing. The
  // queue itself is held on the row deleted below.
  etape("reservation");
  supprimerLignes(QStringLiteral("reservation"), QStringLiteral("\"no_livre\" = ?"), {no});

  etape("Livre");
  supprimerLignes(QStringLiteral("Livre"), QStringLiteral("\"No_int_livre\" = ?"), {no});

  // Whatever the steps above could not find exactly (a heading typed differently since, an
  // entry filed under an older key) goes too: no row of the document may outlive it.
  etape("restes");
  supprimerLignes(QStringLiteral("cllti"), QStringLiteral("\"Adrliv\" = ?"), {no});
  supprimerLignes(QStringLiteral("Autre_titre"), QStringLiteral("\"no_livre\" = ?"), {no});
  const QString parDocument = QStringLiteral("\"no_livre\" = ?");
  supprimerLignes(QStringLiteral("cllau"), parDocument, {no}, "no_auteur", &v.auteurs);
  supprimerLignes(QStringLiteral("cllma"), parDocument, {no}, "no_mat", &v.matieres);
  supprimerLignes(QStringLiteral("clled"), parDocument, {no}, "No_editeur", &v.editeurs);
  supprimerLignes(QStringLiteral("cllco"), parDocument, {no}, "No_collec", &v.collections);
  for (const char* table : {"cllcg", "cllrf", "cldrf", "cllst", "cllor"})
    supprimerLignes(QString::fromLatin1(table), parDocument, {no});

  etape("vedettes");
  cataloguing::SupprimerVedettesInutilisees(v);
}

}  // namespace

bool DocumentEnPret(long long noLivre) {
  return !core::db()
              .scalar(QStringLiteral("SELECT 1 FROM \"Livre\" WHERE \"No_int_livre\" = ? AND \"dispo\" = ? "
                                     "UNION ALL SELECT 1 FROM \"Pret\" WHERE \"no_livre\" = ? LIMIT 1"),
                      {noLivre, core::kDispoPrete, noLivre})
              .isNull();
}

RefusSuppression RefusSuppressionDocument(long long noLivre) {
  if (core::db().scalar(QStringLiteral("SELECT 1 FROM \"Livre\" WHERE \"No_int_livre\" = ?"), {noLivre}).isNull())
    return RefusSuppression::Introuvable;
  return DocumentEnPret(noLivre) ? RefusSuppression::EnPret : RefusSuppression::Aucun;
}

void SignalerRefusSuppression(RefusSuppression r) {
  QString texte;
  switch (r) {
    case RefusSuppression::Aucun: return;
    case RefusSuppression::Introuvable:
      texte = core::FrEn(QStringLiteral("Document introuvable : rien n'est supprimé"),
                         QStringLiteral("Document not found : nothing deleted"));
      break;
    case RefusSuppression::EnPret:
      texte = core::FrEn(QStringLiteral("Document en prêt : il ne peut pas être supprimé avant son retour"),
                         QStringLiteral("Document on loan : it cannot be deleted before its return"));
      break;
  }
  platform::ui::dialogs().beep();
  platform::ui::dialogs().message(texte, platform::ui::Icon::Information, platform::ui::Buttons::Ok,
                                  core::TitreMessages);
}

bool SupprimerDocument(long long noLivre, bool depuisNotice) {
  core::NoLivreCourant = noLivre;
  // A batch of deletions holds its own progress window over its list: that one stays.
  std::optional<shell::Patience> patience;
  if (!Screens::isLoaded<shell::PatienceFrm>())
    patience.emplace(core::FrEn(QStringLiteral("    Suppression en cours"), QStringLiteral("    suppress data in files")));
  // Inside a caller's transaction (a batch of deletions) the error goes up to the caller,
  // which says it once its own rollback has let the write lock go.
  const bool imbriquee = core::db().transactionDepth() > 0;
  const auto echec = [&patience](const auto& erreur) {
    patience.reset();
    Screens::hide<shell::PatienceFrm>();  // a batch's window must not cover the report
    // The rollback has put every row back; the current document is read again as stored.
    core::runTrapped([] { core::LireFicheLivre(); });
    core::TraiterErreur(erreur);
    return false;
  };
  RefusSuppression refus = RefusSuppression::Aucun;
  try {
    platform::db::Transaction t(core::db());
    // Another desk may have lent or deleted the document since the question.
    refus = RefusSuppressionDocument(noLivre);
    if (refus == RefusSuppression::Aucun) {
      core::LireFicheLivre();
      supprimer(noLivre);
      etape("commit");
      t.commit();
    }
  } catch (const platform::RuntimeError& e) {
    if (imbriquee) throw;
    return echec(e);
  } catch (const std::exception& e) {
    if (imbriquee) throw;
    return echec(e);
  }
  if (refus != RefusSuppression::Aucun) {
    // Told once the write lock is let go: a message box must not hold up the other desks.
    patience.reset();
    Screens::hide<shell::PatienceFrm>();
    core::runTrapped([] { core::LireFicheLivre(); });
    if (depuisNotice || refus == RefusSuppression::EnPret) SignalerRefusSuppression(refus);
    return false;
  }

  patience.reset();
  Screens::unload<NoticeISBD>();
  Screens::unload<NoticeUtilisateur>();
  if (depuisNotice) Screens::show<search::Rechdoc>();
  return true;
}

}  // namespace notice
