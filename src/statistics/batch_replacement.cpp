#include "statistics/batch_replacement.h"

#include <QSet>
#include <QVector>
#include <optional>
#include <variant>

#include "core/comparison_key.h"
#include "core/database.h"
#include "core/documents.h"
#include "core/filing.h"
#include "core/headings.h"
#include "core/role_codes.h"
#include "core/text.h"

namespace statistics {

using core::db;
using core::MemeTexte;
using core::Pad;
using core::Recordset;
using platform::db::Transaction;
using Mode = platform::db::Recordset::Mode;
using Etat = IssueRemplacement::Etat;

namespace {

constexpr int kLargeurVedette = 70;  // heading rows are filed padded to 70
constexpr int kLargeurAuteur = 50;   // authors of a document
constexpr int kLargeurMatiereSuite = 30;  // second to fourth subjects of a document
constexpr int kLargeurEditeur = 40;
constexpr int kLargeurCollection = 59;

// Where a kind of heading lives: its table, its link table and its see-reference table.
struct Genre {
  const char* table;
  const char* colNumero;
  const char* colTexte;
  const char* colCle;
  const char* colForme;  // "R" marks a rejected form; none for publishers and series
  const char* lienTable;
  const char* lienCol;
  const char* renvoiTable;  // none for publishers and series
  const char* renvoiSource;
  const char* renvoiDest;
};

const Genre& genre(TypeVedette type) {
  static const Genre auteur{"Auteur", "No_int_auteur", "auteur", "auteurcomp", "CodeAR", "cllau", "no_auteur",
                            "cllar", "no_auteur_Renvoi", "no_auteur_destination"};
  static const Genre matiere{"Matière", "No_int_mat", "vedette", "MATCOMP", "CodeMR", "cllma", "no_mat",
                             "cllmr", "no_mat_Renvoi", "no_mat_dest"};
  static const Genre editeur{"Editeur", "No_int_editeur", "editeur", "editeurcomp", nullptr, "clled", "No_editeur",
                             nullptr, nullptr, nullptr};
  static const Genre collection{"Collection", "No_int_collec", "Collection", "collec_comp", nullptr, "cllco",
                                "No_collec", nullptr, nullptr, nullptr};
  switch (type) {
    case TypeVedette::Auteur: return auteur;
    case TypeVedette::Matiere: return matiere;
    case TypeVedette::Editeur: return editeur;
    case TypeVedette::Collection: break;
  }
  return collection;
}

QString s(const char* nom) { return QString::fromUtf8(nom); }

QString q(const char* nom) { return platform::db::quoteIdent(s(nom)); }

// A new value that a field it must fill cannot hold stops the whole replacement.
struct TropLong {
  int largeur;
};

// The heading to replace: its number, its text as stored and, for authors, its role.
struct Vedette {
  long long numero = 0;
  QString texte;
  QString role;
};

// The first hit of the search in ResultatA that `correspond` accepts.
template <class F>
std::optional<Vedette> premier(const Genre& g, int count, F&& correspond) {
  const bool auteur = QLatin1String(g.table) == QLatin1String("Auteur");
  for (int i = 0; i < count; ++i) {
    core::ResultatA.moveTo(i);
    if (correspond()) {
      Vedette v;
      v.numero = core::ResultatA.number(s(g.colNumero));
      v.texte = core::ResultatA.str(s(g.colTexte));
      if (auteur) v.role = core::ResultatA.str(QStringLiteral("Codauteur"));
      return v;
    }
  }
  return std::nullopt;
}

QString champ(const char* nom) { return core::ResultatA.str(s(nom)); }

// The old heading: the picked one by its number, else the typed text found by its key.
std::variant<Vedette, Etat> trouverAncienne(TypeVedette type, const Remplacement& r) {
  const Genre& g = genre(type);
  if (r.noVedette > 0) {
    Recordset v = db().select(s(g.table), q(g.colNumero) + QStringLiteral(" = ?"), {r.noVedette}, {}, Mode::Snapshot);
    if (v.count() == 0) return Etat::VedetteAbsente;
    v.moveFirst();
    Vedette h{r.noVedette, v.str(s(g.colTexte)), {}};
    if (type == TypeVedette::Auteur) h.role = v.str(QStringLiteral("Codauteur"));
    return h;
  }
  const QString cle = core::CalculerComp(r.ancien, 20, 0);
  int count = 0;
  std::optional<Vedette> h;
  switch (type) {
    case TypeVedette::Auteur: {
      const QString role = RoleLigneAuteur(r.ancien);
      const QString ancien50 = Pad(r.ancien, kLargeurAuteur);
      core::RechercherAuteurs(cle, role, 21, count);
      if (count == 0) return Etat::VedetteAbsente;
      h = premier(g, count, [&] {
        return MemeTexte(Pad(champ("auteur"), kLargeurAuteur), ancien50) && MemeTexte(champ("Codauteur"), role);
      });
      break;
    }
    case TypeVedette::Matiere: {
      const QString ancien50 = Pad(r.ancien, kLargeurAuteur);
      core::RechercherMatieres(cle, 20, count);
      if (count == 0) return Etat::VedetteAbsente;
      h = premier(g, count, [&] { return MemeTexte(Pad(champ("vedette"), kLargeurAuteur), ancien50); });
      break;
    }
    case TypeVedette::Editeur:
    case TypeVedette::Collection: {
      const int n = int(core::Trim(cle).size());
      // A blank text would list the whole table to find no heading of blank text.
      if (n == 0) return Etat::SansLigneExacte;
      if (type == TypeVedette::Editeur) core::RechercherEditeurs(cle, n, count);
      else core::RechercherCollections(cle, n, count);
      if (count == 0) return Etat::VedetteAbsente;
      const QString ancien70 = Pad(r.ancien, kLargeurVedette);
      h = premier(g, count, [&] { return MemeTexte(Pad(champ(g.colTexte), kLargeurVedette), ancien70); });
      break;
    }
  }
  if (!h) return Etat::SansLigneExacte;
  return *h;
}

// The accepted heading other than the old one that the new text names: the one of the same
// whole comparison key (and role), the one with the very text when several have that key.
std::optional<Vedette> vedetteExistante(TypeVedette type, const Vedette& ancienne, const QString& nouveau) {
  const Genre& g = genre(type);
  const QString cle = core::CalculerComp(nouveau, 20, 0);
  const QString entiere = core::CalculerComp(nouveau, -1, 0);
  int count = 0;
  switch (type) {
    case TypeVedette::Auteur: core::RechercherAuteurs(cle, ancienne.role, 21, count); break;
    case TypeVedette::Matiere: core::RechercherMatieres(cle, 20, count); break;
    case TypeVedette::Editeur: core::RechercherEditeurs(cle, 20, count); break;
    case TypeVedette::Collection: core::RechercherCollections(cle, 20, count); break;
  }
  const auto memeCle = [&] {
    if (core::ResultatA.number(s(g.colNumero)) == ancienne.numero) return false;
    if (g.colForme && champ(g.colForme) == QLatin1String("R")) return false;
    if (type == TypeVedette::Auteur && !MemeTexte(champ("Codauteur"), ancienne.role)) return false;
    return core::CalculerComp(champ(g.colTexte), -1, 0) == entiere;
  };
  if (auto h = premier(g, count, [&] { return memeCle() && MemeTexte(champ(g.colTexte), nouveau); })) return h;
  return premier(g, count, memeCle);
}

// The documents filed under a heading, each once, in the order of its links.
QVector<long long> documentsLies(TypeVedette type, long long numero) {
  int count = 0;
  switch (type) {
    case TypeVedette::Auteur: core::OuvrirLiensAuteur(numero, count); break;
    case TypeVedette::Matiere: core::OuvrirLiensMatiere(numero, count); break;
    case TypeVedette::Editeur: core::OuvrirLiensEditeur(numero, count); break;
    case TypeVedette::Collection: core::OuvrirLiensCollection(numero, count); break;
  }
  QVector<long long> docs;
  QSet<long long> vus;
  for (int i = 0; i < count; ++i) {
    core::ResultatA.moveTo(i);
    const long long no = core::ResultatA.number(QStringLiteral("no_livre"));
    if (!vus.contains(no)) {
      vus.insert(no);
      docs << no;
    }
  }
  return docs;
}

// Replaces the old heading in the current document (and, for authors, its other titles).
// True when something changed.
bool changerDocument(TypeVedette type, const Vedette& ancienne, const QString& nouveau) {
  Recordset& d = core::LivreCourant;
  QVector<std::pair<QString, QString>> champs;
  auto si = [&](const QString& nom, bool condition, int largeur) {
    if (condition) champs.push_back({nom, Pad(nouveau, largeur)});
  };
  bool autresTitres = false;
  switch (type) {
    case TypeVedette::Auteur:
      for (int n = 1; n <= 5; ++n) {
        const QString a = d.str(QStringLiteral("Auteur%1").arg(n));
        si(QStringLiteral("Auteur%1").arg(n),
           !core::isBlank(a) && MemeTexte(a, ancienne.texte) &&
               MemeTexte(d.str(QStringLiteral("CodeAuteur%1").arg(n)), ancienne.role),
           kLargeurAuteur);
      }
      break;
    case TypeVedette::Matiere: {
      si(QStringLiteral("Matière1"), MemeTexte(d.str(QStringLiteral("Matière1")), ancienne.texte), kLargeurVedette);
      const QString debut = Pad(ancienne.texte, kLargeurMatiereSuite);
      for (const char* nom : {"matière2", "Matière3", "Matière4"}) {
        const QString m = d.str(s(nom));
        if (core::isBlank(m) || !MemeTexte(Pad(m, kLargeurMatiereSuite), debut)) continue;
        if (core::RTrim(nouveau).size() > kLargeurMatiereSuite) throw TropLong{kLargeurMatiereSuite};
        si(s(nom), true, kLargeurMatiereSuite);
      }
      break;
    }
    case TypeVedette::Editeur:
      for (const char* nom : {"editeur", "Editeur2"})
        si(s(nom), MemeTexte(d.str(s(nom)), ancienne.texte), kLargeurEditeur);
      break;
    case TypeVedette::Collection: si(QStringLiteral("Collection"), true, kLargeurCollection); break;
  }
  if (!champs.isEmpty()) {
    d.edit();
    for (const auto& [nom, valeur] : champs) d.setField(nom, valeur);
    d.update();
  }
  if (type == TypeVedette::Auteur) {
    Recordset t = db().select(QStringLiteral("Autre_titre"), QStringLiteral("\"no_livre\" = ?"), {core::NoLivreCourant},
                              QStringLiteral("\"No_seq_titre\""));
    for (int i = 0; i < t.count(); ++i) {
      t.moveTo(i);
      if (!MemeTexte(t.str(QStringLiteral("auteur")), ancienne.texte) ||
          !MemeTexte(t.str(QStringLiteral("CodeAuteur")), ancienne.role))
        continue;
      t.edit();
      t.setField(QStringLiteral("auteur"), Pad(nouveau, kLargeurVedette));
      t.update();
      autresTitres = true;
    }
  }
  return !champs.isEmpty() || autresTitres;
}

// Moves the rows of `table` that point from `col` = ancien to `cible`, grouped by the other
// column `autre`; a row whose move would link the same pair twice is deleted instead.
void deplacerLiens(const char* table, const char* col, const char* autre, long long ancien, long long cible) {
  const QString t = s(table);
  Recordset liens = db().select(t, q(col) + QStringLiteral(" = ?"), {ancien}, {}, Mode::Snapshot);
  QVector<long long> autres;
  for (int i = 0; i < liens.count(); ++i) {
    liens.moveTo(i);
    autres << liens.number(s(autre));
  }
  const QString existe =
      QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = ? LIMIT 1").arg(q(table), q(col), q(autre));
  for (long long a : autres) {
    Recordset r = db().select(t, q(col) + QStringLiteral(" = ? AND ") + q(autre) + QStringLiteral(" = ?"), {ancien, a});
    if (r.count() == 0) continue;  // a second row of the same pair, already handled
    r.moveFirst();
    if (db().scalar(existe, {cible, a}).isValid()) {
      r.deleteCurrent();
    } else {
      r.edit();
      r.setField(s(col), cible);
      r.update();
    }
  }
}

void supprimerVedette(TypeVedette type, long long numero) {
  switch (type) {
    case TypeVedette::Auteur: core::SupprimerAuteur(numero); break;
    case TypeVedette::Matiere: core::SupprimerMatiere(numero); break;
    case TypeVedette::Editeur: core::SupprimerEditeur(numero); break;
    case TypeVedette::Collection: core::SupprimerCollection(numero); break;
  }
}

// Widest text each kind's fields can take from the new value.
int largeurMaximale(TypeVedette type) {
  switch (type) {
    case TypeVedette::Auteur: return kLargeurAuteur;
    case TypeVedette::Matiere: return kLargeurVedette;
    case TypeVedette::Editeur: return kLargeurEditeur;
    case TypeVedette::Collection: break;
  }
  return kLargeurCollection;
}

// The new value as the fields receive it, or the reason it is refused.
std::variant<QString, IssueRemplacement> nouvelleValeur(TypeVedette type, const QString& boite) {
  QString nouveau;
  bool tropLong = false;
  if (type == TypeVedette::Auteur) {
    // A picked line holds the name on 50 characters, three blanks and the role label.
    nouveau = core::RTrim(boite.left(kLargeurAuteur));
    tropLong = core::RTrim(boite).size() > kLargeurAuteur && boite.mid(kLargeurAuteur, 3) != QLatin1String("   ");
  } else {
    nouveau = core::RTrim(boite);
    tropLong = nouveau.size() > largeurMaximale(type);
  }
  if (core::isBlank(core::CalculerComp(nouveau, 20, 0))) return IssueRemplacement{Etat::NouveauVide, 0, 0};
  if (tropLong) return IssueRemplacement{Etat::NouveauTropLong, 0, largeurMaximale(type)};
  return nouveau;
}

// What a replacement rests on, as the file has it now: the old heading, the heading the new
// text joins (none when the old one is renamed) and the text the documents will carry.
struct Plan {
  Vedette ancienne;
  std::optional<Vedette> cible;
  QString nouveau;
};

std::variant<Plan, IssueRemplacement> lirePlan(TypeVedette type, const Remplacement& r, const QString& nouveau) {
  const auto trouve = trouverAncienne(type, r);
  if (const auto* etat = std::get_if<Etat>(&trouve)) return IssueRemplacement{*etat, 0, 0};
  Plan p{std::get<Vedette>(trouve), std::nullopt, nouveau};
  p.cible = vedetteExistante(type, p.ancienne, nouveau);
  // Merged into a heading, the documents carry that heading's text.
  if (p.cible) {
    const auto texte = nouvelleValeur(type, core::RTrim(p.cible->texte));
    if (const auto* refus = std::get_if<IssueRemplacement>(&texte)) return *refus;
    p.nouveau = std::get<QString>(texte);
  }
  return p;
}

IssueRemplacement remplacer(TypeVedette type, const Remplacement& r, const Progression& progression) {
  core::IndiceTravail = 0;
  const auto valeur = nouvelleValeur(type, r.nouveau);
  if (const auto* refus = std::get_if<IssueRemplacement>(&valeur)) return *refus;
  const Genre& g = genre(type);

  Transaction t(db());
  const auto plan = lirePlan(type, r, std::get<QString>(valeur));
  if (const auto* refus = std::get_if<IssueRemplacement>(&plan)) return *refus;
  const auto& [ancienne, cible, nouveau] = std::get<Plan>(plan);

  if (!cible) {
    Recordset v = db().select(s(g.table), q(g.colNumero) + QStringLiteral(" = ?"), {ancienne.numero});
    v.moveFirst();
    v.edit();
    v.setField(s(g.colTexte), Pad(nouveau, kLargeurVedette));
    v.setField(s(g.colCle), core::CalculerComp(nouveau, 20, 0));
    v.update();
  }

  const QVector<long long> docs = documentsLies(type, ancienne.numero);
  long long changes = 0;
  try {
    for (int i = 0; i < docs.size(); ++i) {
      core::NoLivreCourant = docs[i];
      if (core::LireFicheLivre() > 0 && changerDocument(type, ancienne, nouveau)) ++changes;
      if (progression) progression(i + 1, int(docs.size()));
    }
  } catch (const TropLong& e) {
    return {Etat::NouveauTropLong, 0, e.largeur};
  }

  if (cible) {
    deplacerLiens(g.lienTable, g.lienCol, "no_livre", ancienne.numero, cible->numero);
    if (g.renvoiTable) deplacerLiens(g.renvoiTable, g.renvoiDest, g.renvoiSource, ancienne.numero, cible->numero);
    supprimerVedette(type, ancienne.numero);
  }
  t.commit();
  core::IndiceTravail = changes;
  if (docs.isEmpty()) return {Etat::SansDocument, 0, 0};
  return {Etat::Remplace, changes, 0};
}

}  // namespace

std::optional<QString> VedetteRejointe(TypeVedette type, const Remplacement& r) {
  const auto valeur = nouvelleValeur(type, r.nouveau);
  const QString* nouveau = std::get_if<QString>(&valeur);
  if (!nouveau) return std::nullopt;
  const auto plan = lirePlan(type, r, *nouveau);
  const Plan* p = std::get_if<Plan>(&plan);
  if (!p || !p->cible) return std::nullopt;
  return p->nouveau;
}

QString RoleLigneAuteur(const QString& ligne) { return core::CodeFonctionAuteur(core::Trim(ligne.mid(53))); }

IssueRemplacement ModifierAuteurEnSerie(const Remplacement& r, const Progression& p) {
  return remplacer(TypeVedette::Auteur, r, p);
}

IssueRemplacement ModifierMatiereEnSerie(const Remplacement& r, const Progression& p) {
  return remplacer(TypeVedette::Matiere, r, p);
}

IssueRemplacement ModifierEditeurEnSerie(const Remplacement& r, const Progression& p) {
  return remplacer(TypeVedette::Editeur, r, p);
}

IssueRemplacement ModifierCollectionEnSerie(const Remplacement& r, const Progression& p) {
  return remplacer(TypeVedette::Collection, r, p);
}

IssueRemplacement ModifierEnSerie(TypeVedette type, const Remplacement& r, const Progression& p) {
  switch (type) {
    case TypeVedette::Auteur: return ModifierAuteurEnSerie(r, p);
    case TypeVedette::Matiere: return ModifierMatiereEnSerie(r, p);
    case TypeVedette::Editeur: return ModifierEditeurEnSerie(r, p);
    case TypeVedette::Collection: break;
  }
  return ModifierCollectionEnSerie(r, p);
}

}  // namespace statistics
