// The rules a killed save must never break, read through a fresh connection. Each rule
// loads the rows it needs once and compares in memory, so a check of the whole catalogue
// costs a few queries, not a few per document.

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <array>
#include <vector>

#include "core/codes.h"
#include "core/comparison_key.h"
#include "core/dewey.h"
#include "core/headings.h"
#include "core/text.h"
#include "crash_trials.h"
#include "platform/db/database.h"

namespace crashtrials {

using core::CalculerComp;
using core::isBlank;
using core::MemeTexte;
using core::Pad;
using platform::db::Database;
using platform::db::Recordset;

namespace {

// A rule reports at most this many lines: the first ones say what is wrong.
constexpr int kEcartsMax = 12;

// Keeps only the first kEcartsMax lines a rule reports and drops the rest without trace, so a rule
// that finds fifty faults still shows twelve, in the order it met them.
void ecart(QStringList& ecarts, const QString& ligne) {
  if (ecarts.size() < kEcartsMax) ecarts << ligne;
}

// Every row of a query, each as its columns by position.
std::vector<QStringList> lignes(Database& db, const QString& sql) {
  // Runs the query once and reads every row into memory; a query with no rows gives an empty
  // vector, so callers loop zero times.
  Recordset r = db.query(sql);
  std::vector<QStringList> out;
  out.reserve(std::size_t(r.count()));
  for (int i = 0; i < r.count(); ++i) {
    // Rows are read by moving to each index in turn, and every field is turned into text by
    // position, so callers pick columns by the order of their SELECT list.
    r.moveTo(i);
    QStringList l;
    for (int c = 0; c < r.fieldCount(); ++c) l << r.field(c).toString();
    out.push_back(l);
  }
  return out;
}

// A document's headings, as its row names them.
struct Document {
  // Keyed by the document number, which is also the key of the map that documents() returns.
  long long no = 0;
  QString titre, stitre1, stitre2;
  // Five author slots, each paired with the role code in the same position of roles.
  std::array<QString, 5> auteurs, roles;
  std::array<QString, 2> editeurs;
  QString collection;
  std::array<QString, 4> matieres;
  QString codegenre, dewey, lieustock, don, support, section;
};

// Loads every Livre row once; the QMap keeps documents in ascending number, so each rule reports
// documents in number order.
QMap<long long, Document> documents(Database& db) {
  QMap<long long, Document> out;
  for (const QStringList& l :
       lignes(db, QStringLiteral("SELECT \"No_int_livre\", \"titre\", \"ExtTitre\", \"Ext2_Titre\", \"Stitre1\", "
                                 "\"Stitre2\", \"Auteur1\", \"Auteur2\", \"Auteur3\", \"Auteur4\", \"Auteur5\", "
                                 "\"CodeAuteur1\", \"CodeAuteur2\", \"CodeAuteur3\", \"CodeAuteur4\", \"CodeAuteur5\", "
                                 "\"editeur\", \"Editeur2\", \"Collection\", \"Matière1\", \"matière2\", \"Matière3\", "
                                 "\"Matière4\", \"codegenre\", \"Dewey\", \"Lieustock\", \"Don\", \"support\", "
                                 "\"Section\" FROM \"Livre\""))) {
    Document d;
    // Column positions follow the SELECT: 0 number, 1 to 3 title parts, 4 and 5 sub-titles, 6 to
    // 10 authors, 11 to 15 their role codes, 16 and 17 publishers, 18 series, 19 to 22 subjects,
    // then 23 to 28.
    d.no = l[0].toLongLong();
    // The three title columns are each padded to 60 before joining, so the title key below is
    // taken over the whole joined text and a word never runs across two columns.
    d.titre = Pad(l[1], 60) + Pad(l[2], 60) + Pad(l[3], 60);
    d.stitre1 = l[4];
    d.stitre2 = l[5];
    for (int i = 0; i < 5; ++i) {
      d.auteurs[std::size_t(i)] = l[6 + i];
      // Roles are padded to one character, the same shape as the author headings' role and the
      // other titles' role, so MemeTexte compares like with like.
      d.roles[std::size_t(i)] = Pad(l[11 + i], 1);
    }
    d.editeurs = {l[16], l[17]};
    d.collection = l[18];
    d.matieres = {l[19], l[20], l[21], l[22]};
    d.codegenre = l[23];
    d.dewey = l[24];
    d.lieustock = l[25];
    d.don = l[26];
    // The medium is padded to one character before deweyLivre compares it with the medium
    // constants.
    d.support = Pad(l[27], 1);
    d.section = l[28];
    // A repeated document number would replace the earlier row in the map.
    out.insert(d.no, d);
  }
  return out;
}

// The Dewey table a document's number is filed in: the audiovisual one for discs, videos
// and CD-ROMs, the book one for books and the media of the user.
bool deweyLivre(const QString& support) {
  // Any medium that is not one of these three, including a blank one, files its number in the book
  // table.
  return support != core::kSupportDisque && support != core::kSupportVideo && support != core::kSupportCdrom;
}

// A keyed heading table and one link table to it: heading number -> its text (and role),
// document -> headings it is linked to.
struct Vedettes {
  // Both hashes are keyed by heading number; a repeated number in the heading table keeps the text
  // and role of its last row.
  QHash<long long, QString> texte, role;
  QMultiHash<long long, long long> liens;  // document -> heading
  std::vector<std::pair<long long, long long>> lignesLien;  // (heading, document), every row
};

// Runs two queries: one for the heading table and one for its link table. The link table's
// document column is always named no_livre.
Vedettes vedettes(Database& db, const QString& table, const QString& colNo, const QString& colTexte,
                  const QString& colRole, const QString& tableLiens, const QString& colLien) {
  Vedettes v;
  // A heading table without a role column selects a literal empty string instead, so every row
  // still has three columns and l[2] is always there.
  const QString role = colRole.isEmpty() ? QStringLiteral("''") : QStringLiteral("\"%1\"").arg(colRole);
  for (const QStringList& l :
       lignes(db, QStringLiteral("SELECT \"%1\", \"%2\", %3 FROM \"%4\"").arg(colNo, colTexte, role, table))) {
    v.texte.insert(l[0].toLongLong(), l[1]);
    v.role.insert(l[0].toLongLong(), l[2]);
  }
  for (const QStringList& l :
       lignes(db, QStringLiteral("SELECT \"%1\", \"no_livre\" FROM \"%2\"").arg(colLien, tableLiens))) {
    // The multi-hash serves the forward lookup by document. lignesLien keeps every row in order,
    // duplicates included, so the reverse rule checks each row on its own.
    v.liens.insert(l[1].toLongLong(), l[0].toLongLong());
    v.lignesLien.emplace_back(l[0].toLongLong(), l[1].toLongLong());
  }
  return v;
}

// True when document `no` is linked to a heading whose text matches.
template <class Egal>
bool lie(const Vedettes& v, long long no, Egal egal) {
  // Walks every heading linked to document no. A link to a heading number missing from texte never
  // matches, so a dangling link cannot stand in for a real one. The orphan rule reports those
  // links.
  for (auto it = v.liens.constFind(no); it != v.liens.cend() && it.key() == no; ++it)
    if (v.texte.contains(it.value()) && egal(it.value())) return true;
  return false;
}

// Code links (class code, owner): document -> codes.
QMultiHash<long long, QString> liensCode(Database& db, const QString& table, const QString& colonne) {
  // Class code and owner links are keyed by the code's text, not by a heading number, so codes are
  // kept as text.
  QMultiHash<long long, QString> out;
  for (const QStringList& l :
       lignes(db, QStringLiteral("SELECT \"%1\", \"no_livre\" FROM \"%2\"").arg(colonne, table)))
    out.insert(l[1].toLongLong(), l[0]);
  return out;
}

bool codeLie(const QMultiHash<long long, QString>& liens, long long no, const QString& code) {
  // Returns true on the first link of document no whose code MemeTexte finds equal to code, and
  // false when the document has none.
  for (auto it = liens.constFind(no); it != liens.cend() && it.key() == no; ++it)
    if (MemeTexte(it.value(), code)) return true;
  return false;
}

// A row of Autre_titre: its own number, the document it belongs to, its title, and the author with
// that author's role.
struct AutreTitre {
  long long numero = 0, livre = 0;
  QString titre, auteur, role;
};

// The role is padded to one character, as the document's own roles are, so an other title's author
// matches a heading in the same way.
std::vector<AutreTitre> autresTitres(Database& db) {
  std::vector<AutreTitre> out;
  for (const QStringList& l : lignes(db, QStringLiteral("SELECT \"No_int_aut_titre\", \"no_livre\", \"titre\", "
                                                        "\"auteur\", \"CodeAuteur\" FROM \"Autre_titre\"")))
    out.push_back({l[0].toLongLong(), l[1].toLongLong(), l[2], l[3], Pad(l[4], 1)});
  return out;
}

// Every heading link of the catalogue, loaded once.
struct Liens {
  // Aggregate initialisation in liens() follows this member order exactly. Reordering the members
  // would hand each table to the wrong field.
  Vedettes auteurs, editeurs, collections, matieres, deweyLivre, deweyAv, lieux;
  QMultiHash<long long, QString> genres, origines;
  QSet<QString> codesGenre;  // upper-cased, trailing blanks removed
};

// Loads seven heading tables with their links and two code link tables, two or one queries each,
// plus the Genre codes. One call costs a fixed handful of queries, however large the catalogue.
Liens liens(Database& db) {
  // The trailing {} leaves codesGenre empty; it is filled from Genre just below.
  Liens l{
      vedettes(db, QStringLiteral("Auteur"), QStringLiteral("No_int_auteur"), QStringLiteral("auteur"),
               QStringLiteral("Codauteur"), QStringLiteral("cllau"), QStringLiteral("no_auteur")),
      vedettes(db, QStringLiteral("Editeur"), QStringLiteral("No_int_editeur"), QStringLiteral("editeur"), {},
               QStringLiteral("clled"), QStringLiteral("No_editeur")),
      vedettes(db, QStringLiteral("Collection"), QStringLiteral("No_int_collec"), QStringLiteral("Collection"), {},
               QStringLiteral("cllco"), QStringLiteral("No_collec")),
      vedettes(db, QStringLiteral("Matière"), QStringLiteral("No_int_mat"), QStringLiteral("vedette"), {},
               QStringLiteral("cllma"), QStringLiteral("no_mat")),
      vedettes(db, QStringLiteral("classif"), QStringLiteral("No_int_dewey"), QStringLiteral("Dewey"), {},
               QStringLiteral("cllrf"), QStringLiteral("No_dewey")),
      vedettes(db, QStringLiteral("classifd"), QStringLiteral("No_int_dewey"), QStringLiteral("Dewey"), {},
               QStringLiteral("cldrf"), QStringLiteral("No_dewey")),
      vedettes(db, QStringLiteral("Localisation"), QStringLiteral("no_int_lieu"), QStringLiteral("Lieustock"), {},
               QStringLiteral("cllst"), QStringLiteral("No_lieu")),
      liensCode(db, QStringLiteral("cllcg"), QStringLiteral("codegenre")),
      liensCode(db, QStringLiteral("cllor"), QStringLiteral("origine")),
      {}};
  // Codes are trimmed and upper-cased here, and again at the lookup, so a code differing only in
  // case or trailing blanks still counts as present.
  for (const QStringList& g : lignes(db, QStringLiteral("SELECT \"codegenre\" FROM \"Genre\"")))
    l.codesGenre.insert(core::RTrim(g[0]).toUpper());
  return l;
}

// Two Dewey numbers are equal when their keys from CalculerCleDewey match, not when their raw
// texts do.
bool memeDewey(const QString& a, const QString& b) {
  return MemeTexte(core::CalculerCleDewey(a), core::CalculerCleDewey(b));
}

// ---- The rules

void integrite(const Etat& e, QStringList& ecarts) {
  // SQLite's integrity check returns the single row "ok" for a sound file. Otherwise each row
  // describes one problem, and each is reported as it stands.
  for (const QStringList& l : lignes(e.db, QStringLiteral("PRAGMA integrity_check")))
    if (l.value(0) != QLatin1String("ok")) ecart(ecarts, l.value(0));
}

// Every heading the row names has its link, through a heading of that text; every title
// and sub-title its one index entry under its key; every other title its entry and its
// author's link.
void liensDesDocuments(const Etat& e, QStringList& ecarts) {
  // Everything the rule compares is read once here, and the loops below work only in memory.
  const QMap<long long, Document> docs = documents(e.db);
  const Liens l = liens(e.db);
  const std::vector<AutreTitre> autres = autresTitres(e.db);

  // Title index entries by document and kind: (codetit + NoStit) -> keys.
  QHash<long long, QMultiHash<QString, QString>> index;
  // Other titles' entries are kept as lists of numbers, so an entry listed twice shows up in
  // count() below.
  QHash<long long, QList<long long>> indexAutres;  // document -> No_aut_titre of its "A" entries
  // The kind of a non-"A" entry is two characters, one from each of codetit and NoStit padded to
  // one, which gives the kinds " 0", "S1" and "S2" looked up below.
  for (const QStringList& r : lignes(e.db, QStringLiteral("SELECT \"Adrliv\", \"codetit\", \"NoStit\", \"titre\", "
                                                          "\"No_aut_titre\" FROM \"cllti\""))) {
    const long long no = r[0].toLongLong();
    // Entries of kind "A" carry the other title's number in No_aut_titre; all other entries keep
    // their stored key under their kind.
    if (r[1] == QLatin1String("A")) indexAutres[no] << r[4].toLongLong();
    else index[no].insert(Pad(r[1], 1) + Pad(r[2], 1), r[3]);
  }

  for (const Document& d : docs) {
    const QString doc = QStringLiteral("document %1: ").arg(d.no);
    // Each author slot needs a link to a heading of the same text and the same role.
    for (int i = 0; i < 5; ++i) {
      const QString& nom = d.auteurs[std::size_t(i)];
      const QString& role = d.roles[std::size_t(i)];
      // Blankness is judged on the comparison key, not the raw text, so a slot whose key comes out
      // blank needs no link.
      if (isBlank(CalculerComp(nom, 20, 0))) continue;
      // A link to the same name with another role does not satisfy this. For example, slot 2
      // "Dupont" with role "T" needs a linked heading "Dupont" whose role is also "T".
      if (!lie(l.auteurs, d.no, [&](long long h) {
            return MemeTexte(l.auteurs.texte[h], nom) && MemeTexte(l.auteurs.role[h], role);
          }))
        ecart(ecarts, doc + QStringLiteral("no link to its author %1 \"%2\" (%3)").arg(i + 1).arg(core::RTrim(nom), role));
    }
    // Both publisher slots are checked on their own; each non-blank one needs its own linked
    // heading.
    for (int i = 0; i < 2; ++i) {
      const QString& ed = d.editeurs[std::size_t(i)];
      if (!isBlank(CalculerComp(ed, 20, 0)) &&
          !lie(l.editeurs, d.no, [&](long long h) { return MemeTexte(l.editeurs.texte[h], ed); }))
        ecart(ecarts, doc + QStringLiteral("no link to its publisher %1 \"%2\"").arg(i + 1).arg(core::RTrim(ed)));
    }
    if (!isBlank(CalculerComp(d.collection, 20, 0)) &&
        !lie(l.collections, d.no, [&](long long h) { return MemeTexte(l.collections.texte[h], d.collection); }))
      ecart(ecarts, doc + QStringLiteral("no link to its series \"%1\"").arg(core::RTrim(d.collection)));
    for (int i = 0; i < 4; ++i) {
      const QString& m = d.matieres[std::size_t(i)];
      if (!isBlank(CalculerComp(m, 20, 0)) &&
          !lie(l.matieres, d.no, [&](long long h) { return MemeTexte(l.matieres.texte[h], m); }))
        ecart(ecarts, doc + QStringLiteral("no link to its subject %1 \"%2\"").arg(i + 1).arg(core::RTrim(m)));
    }
    // A class code needs two things: a cllcg link in the formed shape FormeCodeGenre gives, and
    // that code in the Genre table. Either one missing reports the document.
    if (!isBlank(d.codegenre)) {
      const QString code = core::FormeCodeGenre(d.codegenre);
      if (!codeLie(l.genres, d.no, code) || !l.codesGenre.contains(core::RTrim(code).toUpper()))
        ecart(ecarts, doc + QStringLiteral("no link to its class code \"%1\"").arg(d.codegenre));
    }
    // The Dewey number must be linked in the table its medium selects. A disc with its link only
    // in the book table fails here.
    if (!isBlank(d.dewey)) {
      const Vedettes& v = deweyLivre(d.support) ? l.deweyLivre : l.deweyAv;
      if (!lie(v, d.no, [&](long long h) { return memeDewey(v.texte[h], d.dewey); }))
        ecart(ecarts, doc + QStringLiteral("no link to its Dewey number \"%1\" in the %2 table")
                                .arg(d.dewey, deweyLivre(d.support) ? QStringLiteral("book")
                                                                    : QStringLiteral("audiovisual")));
    }
    // The storage place is compared with MemeTexte, as the other headings are.
    if (!isBlank(d.lieustock) &&
        !lie(l.lieux, d.no, [&](long long h) { return MemeTexte(l.lieux.texte[h], d.lieustock); }))
      ecart(ecarts, doc + QStringLiteral("no link to its storage place \"%1\"").arg(core::RTrim(d.lieustock)));
    // The owner's code is matched by text against the document's cllor links; only a blank Don
    // needs none.
    if (!isBlank(d.don) && !codeLie(l.origines, d.no, d.don))
      ecart(ecarts, doc + QStringLiteral("no link to its owner \"%1\"").arg(d.don));

    // One entry per title and sub-title that has a key, none for the others.
    const QMultiHash<QString, QString> entrees = index.value(d.no);
    const struct {
      const char* genre;
      QString texte;
    } titres[] = {{" 0", d.titre}, {"S1", d.stitre1}, {"S2", d.stitre2}};
    // The title, first sub-title and second sub-title are each checked under their own kind.
    for (const auto& t : titres) {
      const QString genre = QString::fromLatin1(t.genre);
      // A blank key means no entry is expected. Otherwise exactly one entry must exist, equal to
      // the key. Two " 0" entries, or one under a stale key, are both reported.
      const QString cle = CalculerComp(t.texte, 60, 1);
      const QList<QString> cles = entrees.values(genre);
      if (isBlank(cle)) {
        if (!cles.isEmpty()) ecart(ecarts, doc + QStringLiteral("title index entry \"%1\" for an empty title").arg(genre));
      } else if (cles.size() != 1 || !MemeTexte(cles.first(), cle)) {
        ecart(ecarts, doc + QStringLiteral("title index \"%1\" holds %2 entries (%3), expected one under \"%4\"")
                                .arg(genre)
                                .arg(cles.size())
                                .arg(QStringList(cles).join(QStringLiteral(", ")), core::RTrim(cle)));
      }
    }
    // Any kind outside the three, such as "S3", is reported once per document, however many
    // entries it has.
    for (const QString& genre : entrees.uniqueKeys())
      if (genre != QLatin1String(" 0") && genre != QLatin1String("S1") && genre != QLatin1String("S2"))
        ecart(ecarts, doc + QStringLiteral("title index entry of an unknown kind \"%1\"").arg(genre));
  }

  // Other titles: each its own index entry and its author's link; each "A" entry one title.
  QHash<long long, const AutreTitre*> parNumero;
  // parNumero holds pointers into autres, which lives and stays unchanged until the rule ends, so
  // the pointers stay valid for the check below.
  for (const AutreTitre& a : autres) {
    parNumero.insert(a.numero, &a);
    // Other titles of missing documents are left to the orphan rule, so no fault is reported
    // twice.
    if (!docs.contains(a.livre)) continue;  // reported by the orphan rule
    const QString doc = QStringLiteral("document %1: ").arg(a.livre);
    // Exactly one "A" entry of the document must carry this other title's number; none, or a
    // duplicate, is reported with the count found.
    if (indexAutres.value(a.livre).count(a.numero) != 1)
      ecart(ecarts, doc + QStringLiteral("other title %1 has %2 index entries")
                              .arg(a.numero)
                              .arg(indexAutres.value(a.livre).count(a.numero)));
    // The author of an other title needs a link from the same document, matching both name and
    // role, as the document's own authors do.
    if (!isBlank(CalculerComp(a.auteur, 20, 0)) && !lie(l.auteurs, a.livre, [&](long long h) {
          return MemeTexte(l.auteurs.texte[h], a.auteur) && MemeTexte(l.auteurs.role[h], a.role);
        }))
      ecart(ecarts, doc + QStringLiteral("no link to the author \"%1\" of its other title %2")
                              .arg(core::RTrim(a.auteur))
                              .arg(a.numero));
  }
  // The reverse direction: each "A" entry must name an other title that exists and belongs to the
  // same document.
  for (auto it = indexAutres.cbegin(); it != indexAutres.cend(); ++it)
    for (long long n : it.value()) {
      // value() yields a null pointer for an unknown number, which the test below treats as a
      // missing other title.
      const AutreTitre* a = parNumero.value(n);
      if (docs.contains(it.key()) && (!a || a->livre != it.key()))
        ecart(ecarts, QStringLiteral("document %1: title index entry of a missing other title %2").arg(it.key()).arg(n));
    }
}

// The other way round: a link of a document ties it to a heading its row (or one of its
// other titles) still names. A link left behind by a half-applied change breaks this.
void liensJustifies(const Etat& e, QStringList& ecarts) {
  // Loads the same rows as liensDesDocuments, and adds the other titles grouped by document.
  const QMap<long long, Document> docs = documents(e.db);
  const Liens l = liens(e.db);
  QMultiHash<long long, const AutreTitre*> autresParLivre;
  const std::vector<AutreTitre> autres = autresTitres(e.db);
  for (const AutreTitre& a : autres) autresParLivre.insert(a.livre, &a);

  // Checks every link row of one table, passing its document and heading to nomme. Rows whose
  // document or heading is missing are skipped, because the orphan rule reports them.
  const auto verifier = [&](const char* table, const Vedettes& v, auto nomme) {
    for (const auto& [h, no] : v.lignesLien) {
      const auto d = docs.constFind(no);
      if (d == docs.cend() || !v.texte.contains(h)) continue;  // the orphan rule says so
      if (!nomme(*d, h))
        ecart(ecarts, QStringLiteral("document %1: %2 link to \"%3\", which it does not name")
                          .arg(no)
                          .arg(QString::fromLatin1(table), core::RTrim(v.texte.value(h))));
    }
  };
  // An author link is justified by any of the five author slots or by the author of any of the
  // document's other titles, in both text and role.
  verifier("cllau", l.auteurs, [&](const Document& d, long long h) {
    const auto meme = [&](const QString& nom, const QString& role) {
      return MemeTexte(l.auteurs.texte[h], nom) && MemeTexte(l.auteurs.role[h], role);
    };
    for (int i = 0; i < 5; ++i)
      if (!isBlank(d.auteurs[std::size_t(i)]) && meme(d.auteurs[std::size_t(i)], d.roles[std::size_t(i)])) return true;
    for (auto it = autresParLivre.constFind(d.no); it != autresParLivre.cend() && it.key() == d.no; ++it)
      if (meme(it.value()->auteur, it.value()->role)) return true;
    return false;
  });
  // A publisher link is justified by either publisher slot.
  verifier("clled", l.editeurs, [&](const Document& d, long long h) {
    return MemeTexte(l.editeurs.texte[h], d.editeurs[0]) || MemeTexte(l.editeurs.texte[h], d.editeurs[1]);
  });
  verifier("cllco", l.collections,
           [&](const Document& d, long long h) { return MemeTexte(l.collections.texte[h], d.collection); });
  verifier("cllma", l.matieres, [&](const Document& d, long long h) {
    for (const QString& m : d.matieres)
      if (MemeTexte(l.matieres.texte[h], m)) return true;
    return false;
  });
  // A book-table Dewey link is justified only when the medium files its number in the book table.
  // A disc linked here fails even when the number itself matches.
  verifier("cllrf", l.deweyLivre, [&](const Document& d, long long h) {
    return deweyLivre(d.support) && memeDewey(l.deweyLivre.texte[h], d.dewey);
  });
  // The mirror case: an audiovisual-table link holds only for the three audiovisual media.
  verifier("cldrf", l.deweyAv, [&](const Document& d, long long h) {
    return !deweyLivre(d.support) && memeDewey(l.deweyAv.texte[h], d.dewey);
  });
  verifier("cllst", l.lieux, [&](const Document& d, long long h) { return MemeTexte(l.lieux.texte[h], d.lieustock); });

  // Each code link is compared with the document's single code. Links of missing documents are
  // skipped, as in verifier.
  const auto verifierCodes = [&](const char* table, const QMultiHash<long long, QString>& liens, auto code) {
    for (auto it = liens.cbegin(); it != liens.cend(); ++it) {
      const auto d = docs.constFind(it.key());
      if (d != docs.cend() && !MemeTexte(it.value(), code(*d)))
        ecart(ecarts, QStringLiteral("document %1: %2 link to \"%3\", which it does not name")
                          .arg(it.key())
                          .arg(QString::fromLatin1(table), it.value()));
    }
  };
  // Class codes are compared in their formed shape, the same shape liensDesDocuments looks up.
  verifierCodes("cllcg", l.genres, [](const Document& d) { return core::FormeCodeGenre(d.codegenre); });
  verifierCodes("cllor", l.origines, [](const Document& d) { return d.don; });
}

// No row of a link table, of the title index or of the other titles names a document that
// does not exist, and no link names a heading that does not exist.
void orphelins(const Etat& e, QStringList& ecarts) {
  // Each row gives a link table, its document column and, when its links are keyed, the heading
  // table, link column and heading key. A null heading table means only documents are checked.
  const struct {
    const char* table;
    const char* colLivre;
    const char* vedettes;  // heading table and its key, when the link is keyed by number
    const char* colVedette;
    const char* cleVedette;
  } tables[] = {{"cllau", "no_livre", "Auteur", "no_auteur", "No_int_auteur"},
                {"cllma", "no_livre", "Matière", "no_mat", "No_int_mat"},
                {"clled", "no_livre", "Editeur", "No_editeur", "No_int_editeur"},
                {"cllco", "no_livre", "Collection", "No_collec", "No_int_collec"},
                {"cllcg", "no_livre", "Genre", "codegenre", "codegenre"},
                {"cllrf", "no_livre", "classif", "No_dewey", "No_int_dewey"},
                {"cldrf", "no_livre", "classifd", "No_dewey", "No_int_dewey"},
                {"cllst", "no_livre", "Localisation", "No_lieu", "no_int_lieu"},
                {"cllor", "no_livre", nullptr, nullptr, nullptr},
                {"cllti", "Adrliv", nullptr, nullptr, nullptr},
                {"Autre_titre", "no_livre", nullptr, nullptr, nullptr}};
  // Runs one query per table for documents, and one more for headings where the table has them.
  for (const auto& t : tables) {
    const QString table = QString::fromUtf8(t.table), col = QString::fromUtf8(t.colLivre);
    // The explicit IS NULL is needed because in SQL a NULL value NOT IN a list gives NULL, not
    // true, so a null document number would otherwise pass unseen. DISTINCT reports each missing
    // number once per table.
    for (const QStringList& l : lignes(e.db, QStringLiteral("SELECT DISTINCT \"%1\" FROM \"%2\" WHERE \"%1\" IS NULL OR "
                                                            "\"%1\" NOT IN (SELECT \"No_int_livre\" FROM \"Livre\")")
                                                 .arg(col, table)))
      ecart(ecarts, QStringLiteral("%1 names the missing document %2").arg(table, l[0]));
    // Tables without a heading table stop after the document check.
    if (!t.vedettes) continue;
    const QString vedettes = QString::fromUtf8(t.vedettes), colV = QString::fromUtf8(t.colVedette),
                  cleV = QString::fromUtf8(t.cleVedette);
    // The same test for heading numbers. Class code links are checked by code text against Genre,
    // since their heading key is the code itself.
    for (const QStringList& l :
         lignes(e.db, QStringLiteral("SELECT DISTINCT \"%1\" FROM \"%2\" WHERE \"%1\" IS NULL OR \"%1\" NOT IN "
                                     "(SELECT \"%3\" FROM \"%4\")")
                          .arg(colV, table, cleV, vedettes)))
      ecart(ecarts, QStringLiteral("%1 names the missing %2 heading \"%3\"").arg(table, vedettes, l[0]));
  }
}

// Numbers are never reused: every counter of the settings row is at least the highest
// number of its table.
void compteurs(const Etat& e, QStringList& ecarts) {
  // Each row names a counter column of Paramètres and the table and column whose highest number it
  // must not fall below.
  const struct {
    const char* compteur;
    const char* table;
    const char* colonne;
  } cas[] = {{"live", "Livre", "No_int_livre"},
             {"no_auteur", "Auteur", "No_int_auteur"},
             {"no_matière", "Matière", "No_int_mat"},
             {"No_editeur", "Editeur", "No_int_editeur"},
             {"no_collection", "Collection", "No_int_collec"},
             {"Adher", "adher", "no_int_adher"},
             {"Autre_titre", "Autre_titre", "No_int_aut_titre"},
             {"Dewey", "classif", "No_int_dewey"},
             {"Dewey_d", "classifd", "No_int_dewey"},
             {"No_localisation", "Localisation", "no_int_lieu"}};
  // Counters are read with single-row scalar queries, so the settings table must hold exactly one
  // row. With none or several the reads would be meaningless, and the rule stops after reporting
  // the count.
  const std::vector<QStringList> parametres = lignes(e.db, QStringLiteral("SELECT COUNT(*) FROM \"Paramètres\""));
  if (parametres.front().front().toInt() != 1) {
    ecart(ecarts, QStringLiteral("the settings table holds %1 rows").arg(parametres.front().front()));
    return;
  }
  for (const auto& c : cas) {
    const QString compteur = QString::fromUtf8(c.compteur);
    // The column name comes from the table above and is inserted into the SQL as it stands.
    const long long valeur =
        e.db.scalar(QStringLiteral("SELECT \"%1\" FROM \"Paramètres\"").arg(compteur)).toLongLong();
    // MAX over an empty table is NULL, which reads as 0, so an empty table passes with any counter
    // of 0 or more.
    const long long max = e.db.scalar(QStringLiteral("SELECT MAX(\"%1\") FROM \"%2\"")
                                          .arg(QString::fromUtf8(c.colonne), QString::fromUtf8(c.table)))
                              .toLongLong();
    // Equality passes. For example, a counter of 40 with a highest number of 41 is reported,
    // because the next document would reuse 41.
    if (valeur < max)
      ecart(ecarts, QStringLiteral("counter %1 is %2, below the highest number %3 of %4")
                        .arg(compteur)
                        .arg(valeur)
                        .arg(max)
                        .arg(QString::fromUtf8(c.table)));
  }
}

// The holdings of stat_fonds are a recount of Livre: per medium, the youth sections ("J"
// and "C") and all the others.
void fonds(const Etat& e, QStringList& ecarts) {
  // Per medium: youth and adult totals, and the number of stat_fonds rows summed into them.
  struct Compte {
    long long jeunes = 0, adultes = 0;
    int lignes = 0;
  };
  QMap<QString, Compte> recompte, stockes;
  // Groups by medium and exact section, then folds the groups under the padded, upper-cased
  // medium, so "d" and "D" are counted together. EstJeunesse decides each section's side.
  for (const QStringList& l : lignes(e.db, QStringLiteral("SELECT \"support\", \"Section\", COUNT(*) FROM \"Livre\" "
                                                          "GROUP BY \"support\", \"Section\" COLLATE BINARY"))) {
    Compte& c = recompte[Pad(l[0], 1).toUpper()];
    (core::EstJeunesse(l[1]) ? c.jeunes : c.adultes) += l[2].toLongLong();
  }
  for (const QStringList& l : lignes(e.db, QStringLiteral("SELECT \"support\", \"nb_livre_jeune\", \"nb_livre_adulte\" "
                                                          "FROM \"stat_fonds\""))) {
    const QString support = Pad(l[0], 1).toUpper();
    // A medium of "0" holds the members' count, not holdings, and takes no part in the recount.
    if (support == QLatin1String("0")) continue;  // the members' row
    Compte& c = stockes[support];
    c.jeunes += l[1].toLongLong();
    c.adultes += l[2].toLongLong();
    // Every row of a medium is summed; the row count is kept so a duplicated medium row is
    // reported on top of any wrong sum.
    ++c.lignes;
  }
  // Media from both sides are joined, so a medium missing from either side is compared with zero
  // counts. For example, three youth books on medium "D" with no "D" row in stat_fonds are
  // reported as 0 and 0 counted against 3 and 0.
  QSet<QString> supports;
  for (const QString& s : recompte.keys()) supports.insert(s);
  for (const QString& s : stockes.keys()) supports.insert(s);
  for (const QString& s : supports) {
    const Compte r = recompte.value(s), st = stockes.value(s);
    if (st.lignes > 1) ecart(ecarts, QStringLiteral("medium \"%1\" has %2 rows").arg(s).arg(st.lignes));
    if (r.jeunes != st.jeunes || r.adultes != st.adultes)
      ecart(ecarts, QStringLiteral("medium \"%1\": youth %2, adult %3 counted; %4 and %5 in Livre")
                        .arg(s)
                        .arg(st.jeunes)
                        .arg(st.adultes)
                        .arg(r.jeunes)
                        .arg(r.adultes));
  }
}

// A free text "LXnnnnnn.RTF" belongs to a saved document, or to one deleted since (a
// deletion leaves its text); "LX000000.RTF" is the text of a document being created. Each
// is a whole RTF text, never the first part of one.
void textesLibres(const Etat& e, QStringList& ecarts) {
  // At least six digits after LX, so longer numbers also match.
  static const QRegularExpression nom(QStringLiteral("^LX([0-9]{6,})\\.RTF$"));
  QSet<long long> numeros;
  for (const QStringList& l : lignes(e.db, QStringLiteral("SELECT \"No_int_livre\" FROM \"Livre\"")))
    numeros.insert(l[0].toLongLong());
  // The document counter: numbers at or below it may be texts of deleted documents. LX000000 gives
  // 0, which is never above a counter of 0 or more, so it is never reported as unnamed.
  const long long donnes = e.db.scalar(QStringLiteral("SELECT \"live\" FROM \"Paramètres\"")).toLongLong();
  // Only names listed in e.fichiers are checked; names that do not match the pattern are ignored.
  for (const QString& f : e.fichiers) {
    const QRegularExpressionMatch m = nom.match(f);
    if (!m.hasMatch()) continue;
    const long long no = m.captured(1).toLongLong();
    // A number above the counter that no Livre row has cannot have been given out, so its text
    // cannot belong to any document.
    if (no > donnes && !numeros.contains(no)) ecart(ecarts, QStringLiteral("%1 names no saved document").arg(f));
    QFile fichier(QDir(e.dossier).filePath(f));
    // A file that cannot be opened reads as empty and so fails the RTF test. Trimming lets
    // surrounding whitespace, such as a final newline, pass.
    const QByteArray texte = fichier.open(QIODevice::ReadOnly) ? fichier.readAll().trimmed() : QByteArray();
    // A text cut off mid-write lacks its closing brace and is reported with its size on disk.
    if (!texte.startsWith("{\\rtf") || !texte.endsWith('}'))
      ecart(ecarts, QStringLiteral("%1 is not a whole RTF text (%2 bytes)").arg(f).arg(fichier.size()));
  }
}

// ---- The desk's rules

// A number column as the desk reads it: Null or blank is 0.
long long entier(const QString& texte) { return texte.trimmed().toLongLong(); }

// Current loans: each names a document that exists and is out to that member; each
// document out has exactly one; each member's count is their loans; the all-time
// statistics rows count them all.
void prets(const Etat& e, QStringList& ecarts) {
  // Per document: its availability, its borrower read as a number, and how many loan rows name it.
  struct Livre {
    QString dispo;
    long long emprunteur = 0;
    int prets = 0;
  };
  QHash<long long, Livre> livres;
  // entier turns a null or blank borrower into 0, the value a document on the shelf is compared
  // with.
  for (const QStringList& l : lignes(e.db, QStringLiteral("SELECT \"No_int_livre\", \"dispo\", \"Emprunteur\" FROM \"Livre\"")))
    livres.insert(l[0].toLongLong(), {l[1], entier(l[2]), 0});
  QHash<long long, long long> parMembre;
  long long total = 0;
  // Each loan row counts toward the total and toward its member even when its document is missing,
  // so the later counts still match the rows.
  for (const QStringList& l : lignes(e.db, QStringLiteral("SELECT \"no_livre\", \"No_adher\" FROM \"Pret\""))) {
    const long long no = entier(l[0]), membre = entier(l[1]);
    ++total;
    ++parMembre[membre];
    const auto d = livres.find(no);
    if (d == livres.end()) {
      ecart(ecarts, QStringLiteral("a loan to member %1 names the missing document %2").arg(membre).arg(no));
      continue;
    }
    // The loan count is kept so the loop below can find lent documents with no loan row or with
    // several.
    ++d->prets;
    // The loan must agree with its document row: availability marked as lent and the same borrower
    // number.
    if (d->dispo != core::kDispoPrete || d->emprunteur != membre)
      ecart(ecarts, QStringLiteral("document %1: lent to member %2, but its row says availability \"%3\", borrower %4")
                        .arg(no)
                        .arg(membre)
                        .arg(d->dispo)
                        .arg(d->emprunteur));
  }
  // A document marked as lent needs exactly one loan row. A document with a loan but not marked as
  // lent has already been reported above.
  for (auto it = livres.cbegin(); it != livres.cend(); ++it)
    if (it->dispo == core::kDispoPrete && it->prets != 1)
      ecart(ecarts, QStringLiteral("document %1 is out with %2 loan rows").arg(it.key()).arg(it->prets));
  // Compares each member's stored count with their loan rows. A member with loan rows but no adher
  // row is not checked here.
  for (const QStringList& l : lignes(e.db, QStringLiteral("SELECT \"no_int_adher\", \"NbDocEmprunt\" FROM \"adher\""))) {
    const long long membre = entier(l[0]);
    if (entier(l[1]) != parMembre.value(membre))
      ecart(ecarts, QStringLiteral("member %1 counts %2 documents on loan, and has %3 loan rows")
                        .arg(membre)
                        .arg(l[1])
                        .arg(parMembre.value(membre)));
  }
  // TOTAL gives 0 rather than NULL when no row has the all-time year, so a catalogue with no loans
  // and no such row passes.
  const long long comptes =
      e.db.scalar(QStringLiteral("SELECT TOTAL(\"Nb_Livre\") FROM \"statistiques\" WHERE \"année\" = 'TTTT'")).toLongLong();
  if (comptes != total)
    ecart(ecarts, QStringLiteral("the all-time statistics count %1 documents out, and there are %2 loan rows").arg(comptes).arg(total));
}

// Each document's queue (NbreResa and its first slots) holds the members of its
// reservation rows, each once; no reservation names a missing document.
void reservations(const Etat& e, QStringList& ecarts) {
  // Document to members, one entry per reservation row, so a member reserving twice appears twice.
  QHash<long long, QList<long long>> rangs;  // document -> members of its rows
  for (const QStringList& l : lignes(e.db, QStringLiteral("SELECT \"no_livre\", \"No_adher\" FROM \"reservation\"")))
    rangs[entier(l[0])] << entier(l[1]);
  QSet<long long> vus;
  for (const QStringList& l :
       lignes(e.db, QStringLiteral("SELECT \"No_int_livre\", \"NbreResa\", \"AdhResa1\", \"AdhResa2\", \"AdhResa3\", "
                                   "\"AdhResa4\", \"AdhResa5\" FROM \"Livre\""))) {
    // vus records every document seen, so the last loop can find reservations of missing
    // documents.
    const long long no = entier(l[0]);
    vus.insert(no);
    const long long n = entier(l[1]);
    // There are only five queue slots, so a count outside 0 to 5 cannot be read and the document
    // is reported and skipped.
    if (n < 0 || n > 5) {
      ecart(ecarts, QStringLiteral("document %1: a queue of %2").arg(no).arg(n));
      continue;
    }
    QList<long long> file;
    // Only the first n slots are read; slots past the count are ignored, whatever they hold.
    for (int k = 0; k < n; ++k) file << entier(l[2 + k]);
    QList<long long> lignesFile = rangs.value(no);
    // Both lists are sorted so queue order does not matter: the queue and the rows must hold the
    // same members the same number of times.
    std::sort(file.begin(), file.end());
    std::sort(lignesFile.begin(), lignesFile.end());
    // Equality alone would let a member queued twice pass when they also have two rows. For
    // example, queue 7 7 and rows 7 7 are reported here.
    const bool unique = std::adjacent_find(file.begin(), file.end()) == file.end();
    if (file != lignesFile || !unique) {
      QStringList a, b;
      for (long long m : file) a << QString::number(m);
      for (long long m : lignesFile) b << QString::number(m);
      ecart(ecarts, QStringLiteral("document %1: queue (%2), reservation rows (%3)").arg(no).arg(a.join(QLatin1Char(' ')), b.join(QLatin1Char(' '))));
    }
  }
  // Reservation rows of documents missing from Livre are reported once per document.
  for (auto it = rangs.cbegin(); it != rangs.cend(); ++it)
    if (!vus.contains(it.key())) ecart(ecarts, QStringLiteral("a reservation names the missing document %1").arg(it.key()));
}

// The rules run, and report, in this order.
const Verification kVerifications[] = {
    {"integrity", integrite},
    {"document links", liensDesDocuments},
    {"links named by their document", liensJustifies},
    {"rows of missing documents or headings", orphelins},
    {"settings counters", compteurs},
    {"holdings counts", fonds},
    {"free texts", textesLibres},
    {"current loans", prets},
    {"reservation queues", reservations},
};

}  // namespace

// Exposes the table without copying it.
std::span<const Verification> Verifications() { return kVerifications; }

// Each rule gets its own list, so the twelve-line cap applies per rule, and each line is prefixed
// with its rule's name. An empty result means every rule passed.
QStringList Verifier(const Etat& e) {
  QStringList out;
  for (const Verification& v : Verifications()) {
    QStringList ecarts;
    v.verifier(e, ecarts);
    for (const QString& l : ecarts) out << QString::fromUtf8(v.nom) + QStringLiteral(": ") + l;
  }
  return out;
}

}  // namespace crashtrials
