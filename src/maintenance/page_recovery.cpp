#include "maintenance/page_recovery.h"

#include <sqlite3.h>

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "platform/db/engine_file.h"
#include "platform/runtime_error.h"

namespace maintenance {

namespace {

using platform::RuntimeError;
namespace err = platform::err;

constexpr std::uint8_t kFeuilleTable = 0x0D, kInterieurTable = 0x05, kFeuilleIndex = 0x0A, kInterieurIndex = 0x02;

std::uint32_t be32(const std::uint8_t* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
int be16(const std::uint8_t* p) { return (p[0] << 8) | p[1]; }

// A varint starting at `p` and ending before `fin`; returns its length, 0 when it runs past.
int varint(const std::uint8_t* p, const std::uint8_t* fin, std::int64_t& v) {
  std::uint64_t r = 0;
  for (int i = 0; i < 9; ++i) {
    if (p + i >= fin) return 0;
    if (i == 8) {
      v = std::int64_t((r << 8) | p[i]);
      return 9;
    }
    r = (r << 7) | (p[i] & 0x7f);
    if (!(p[i] & 0x80)) {
      v = std::int64_t(r);
      return i + 1;
    }
  }
  return 0;
}

std::int64_t longueurSerie(std::int64_t s) {
  static const std::int64_t fixes[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
  if (s < 10) return fixes[s];
  return (s - 12 - (s & 1)) / 2;
}

// One field of a record: its serial type and where its bytes lie in the payload.
struct Champ {
  std::int64_t serie = 0;
  std::size_t debut = 0, longueur = 0;
  bool nul() const { return serie == 0; }
  bool entier() const { return (serie >= 1 && serie <= 6) || serie == 8 || serie == 9; }
  bool reel() const { return serie == 7; }
  bool texte() const { return serie >= 13 && (serie & 1); }
  bool octets() const { return serie >= 12 && !(serie & 1); }
};

using Octets = std::vector<std::uint8_t>;

// The fields of a record; false when its header does not describe the payload.
bool enregistrement(const Octets& c, std::vector<Champ>& champs) {
  champs.clear();
  const std::uint8_t* debut = c.data();
  std::int64_t h = 0;
  const int n = varint(debut, debut + c.size(), h);
  if (n == 0 || h < n || std::uint64_t(h) > c.size()) return false;
  std::size_t pos = std::size_t(n), corps = std::size_t(h);
  while (pos < std::size_t(h)) {
    std::int64_t s = 0;
    const int k = varint(debut + pos, debut + h, s);
    if (k == 0 || s < 0 || s == 10 || s == 11) return false;
    pos += std::size_t(k);
    const std::int64_t l = longueurSerie(s);
    if (std::uint64_t(l) > c.size() - corps) return false;
    champs.push_back({s, corps, std::size_t(l)});
    corps += std::size_t(l);
  }
  return true;
}

std::int64_t entierDe(const Octets& c, const Champ& f) {
  if (f.serie == 8) return 0;
  if (f.serie == 9) return 1;
  std::uint64_t r = (c[f.debut] & 0x80) ? ~std::uint64_t(0) : 0;
  for (std::size_t i = 0; i < f.longueur; ++i) r = (r << 8) | c[f.debut + i];
  return std::int64_t(r);
}

Valeur valeurDe(const Octets& c, const Champ& f) {
  Valeur v;
  if (f.entier()) {
    v.type = Valeur::Entier;
    v.entier = entierDe(c, f);
  } else if (f.reel()) {
    v.type = Valeur::Reel;
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits = (bits << 8) | c[f.debut + std::size_t(i)];
    std::memcpy(&v.reel, &bits, sizeof bits);
  } else if (f.texte() || f.octets()) {
    v.type = f.texte() ? Valeur::Texte : Valeur::Octets;
    v.octets = QByteArray(reinterpret_cast<const char*>(c.data() + f.debut), qsizetype(f.longueur));
  }
  return v;
}

QString enTexte(const QByteArray& b, int encodage) {
  if (encodage == 1) return QString::fromUtf8(b);
  QString s(b.size() / 2, Qt::Uninitialized);
  for (qsizetype i = 0; i < s.size(); ++i) {
    const auto a = std::uint8_t(b[2 * i]), z = std::uint8_t(b[2 * i + 1]);
    s[i] = QChar(encodage == 2 ? (z << 8) | a : (a << 8) | z);
  }
  return s;
}

// Characters of a text field, counted without decoding it.
std::size_t caracteres(const Octets& c, const Champ& f, int encodage) {
  if (encodage != 1) return f.longueur / 2;
  std::size_t n = 0;
  for (std::size_t i = 0; i < f.longueur; ++i) n += (c[f.debut + i] & 0xC0) != 0x80;
  return n;
}

// ---- CREATE TABLE text.

// The statement cut into its words, quoted names and punctuation, comments left out.
QStringList mots(const QString& sql) {
  QStringList r;
  const qsizetype n = sql.size();
  for (qsizetype i = 0; i < n;) {
    const QChar c = sql[i];
    if (c.isSpace()) {
      ++i;
    } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
      while (i < n && sql[i] != QLatin1Char('\n')) ++i;
    } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
      const qsizetype f = sql.indexOf(QStringLiteral("*/"), i + 2);
      i = f < 0 ? n : f + 2;
    } else if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
      // A quoted name keeps a leading quote mark, so a word and a name stay apart.
      const QChar fin = c == QLatin1Char('[') ? QLatin1Char(']') : c;
      QString mot(QLatin1Char('"'));
      ++i;
      while (i < n) {
        if (sql[i] == fin) {
          if (fin != QLatin1Char(']') && i + 1 < n && sql[i + 1] == fin) {
            mot += fin;
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        mot += sql[i++];
      }
      r << mot;
    } else if (c.isLetterOrNumber() || c == QLatin1Char('_')) {
      const qsizetype d = i;
      while (i < n && (sql[i].isLetterOrNumber() || sql[i] == QLatin1Char('_') || sql[i] == QLatin1Char('$'))) ++i;
      r << sql.mid(d, i - d);
    } else {
      r << QString(c);
      ++i;
    }
  }
  return r;
}

QString nomDe(const QString& mot) { return mot.startsWith(QLatin1Char('"')) ? mot.mid(1) : mot; }

char affinite(const QString& type) {
  const QString t = type.toUpper();
  if (t.contains(QLatin1String("INT"))) return 'I';
  if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")))
    return 'T';
  if (t.isEmpty() || t.contains(QLatin1String("BLOB"))) return 'B';
  if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")))
    return 'R';
  return 'N';
}

}  // namespace

FormeTable FormeDepuisSql(const QString& nom, const QString& sql) {
  FormeTable f;
  f.nom = nom;
  const QStringList m = mots(sql);
  const auto est = [&](qsizetype i, const char* mot) {
    return i < m.size() && m[i].compare(QLatin1String(mot), Qt::CaseInsensitive) == 0;
  };
  if (!est(0, "CREATE")) return f;
  if (est(1, "VIRTUAL")) {
    f.sansRowid = true;
    return f;
  }
  qsizetype i = m.indexOf(QStringLiteral("("));
  if (i < 0) return f;
  static const QStringList contraintes = {QStringLiteral("CONSTRAINT"), QStringLiteral("PRIMARY"),
                                          QStringLiteral("UNIQUE"), QStringLiteral("CHECK"),
                                          QStringLiteral("FOREIGN")};
  static const QStringList finDuType = {QStringLiteral("CONSTRAINT"), QStringLiteral("PRIMARY"),
                                        QStringLiteral("NOT"),        QStringLiteral("NULL"),
                                        QStringLiteral("UNIQUE"),     QStringLiteral("CHECK"),
                                        QStringLiteral("DEFAULT"),    QStringLiteral("COLLATE"),
                                        QStringLiteral("REFERENCES"), QStringLiteral("GENERATED"),
                                        QStringLiteral("AS")};
  ++i;
  while (i < m.size()) {
    // One column definition or table constraint, up to its comma at the outer level.
    QStringList def;
    int profondeur = 0;
    for (; i < m.size(); ++i) {
      if (m[i] == QLatin1String("(")) ++profondeur;
      if (m[i] == QLatin1String(")")) {
        if (profondeur == 0) break;
        --profondeur;
      }
      if (m[i] == QLatin1String(",") && profondeur == 0) break;
      def << m[i];
    }
    if (!def.isEmpty() && !(!def[0].startsWith(QLatin1Char('"')) && contraintes.contains(def[0].toUpper()))) {
      ColonneDeclaree c;
      c.nom = nomDe(def[0]);
      QString type;
      qsizetype k = 1;
      for (; k < def.size() && !(!def[k].startsWith(QLatin1Char('"')) && finDuType.contains(def[k].toUpper())); ++k) {
        if (def[k] == QLatin1String("(") && k + 1 < def.size()) c.largeur = def[k + 1].toInt();
        if (def[k] != QLatin1String("(") && def[k] != QLatin1String(")") && !def[k][0].isDigit())
          type += (type.isEmpty() ? QString() : QStringLiteral(" ")) + nomDe(def[k]);
      }
      c.affinite = affinite(type);
      if (c.affinite != 'T') c.largeur = 0;
      for (; k + 1 < def.size(); ++k)
        if (def[k].compare(QLatin1String("PRIMARY"), Qt::CaseInsensitive) == 0 &&
            def[k + 1].compare(QLatin1String("KEY"), Qt::CaseInsensitive) == 0 &&
            type.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0 &&
            !(k + 2 < def.size() && def[k + 2].compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0))
          c.aliasRowid = true;
      f.colonnes.push_back(c);
    }
    if (i >= m.size() || m[i] == QLatin1String(")")) break;
    ++i;
  }
  if (i + 2 < m.size() && est(i + 1, "WITHOUT") && est(i + 2, "ROWID")) f.sansRowid = true;
  return f;
}

namespace {

enum EtatPage : std::uint8_t { Inconnue, Liberee, DansTable, DansIndex, Autre };

struct EntetePage {
  std::uint8_t type = 0;
  int nbCellules = 0;
  int tableau = 0;  // offset of the cell pointers
  std::uint32_t droite = 0;
};

struct TableInterne {
  TableTrouvee t;
  std::uint32_t racine = 0;
  bool connue = false;   // named by the file's schema
  bool entiere = false;  // its tree read whole from its root
  bool indexSain = false;  // one of its indexes read whole
  bool indexLu = false;    // one of its indexes gave entries
  std::unordered_set<std::int64_t> nommees;  // row numbers its indexes name
  std::vector<LigneTrouvee> parArbre, orphelines;
  std::unordered_set<std::int64_t> lues;  // every row number a page gave for it
};

// A row of a page with its record read.
struct LigneLue {
  std::int64_t rowid = 0;
  std::uint16_t cellule = 0;
  Octets charge;
  std::vector<Champ> champs;
};

}  // namespace

struct LecturePages::Impl {
  explicit Impl(sqlite3* db) : fichier(db), tailleFichier(fichier.size()) {}

  platform::db::EngineFile fichier;
  std::int64_t tailleFichier;
  std::uint32_t taillePage = 0, utile = 0, nbPages = 0;
  int encodage = 1;
  std::int32_t version = 0;
  std::vector<std::uint8_t> etat;
  std::vector<TableInterne> tables;
  QHash<QString, int> parNom;  // lower-case name -> tables index
  long long ambigues = 0;
  QSet<QString> tablesAmbigues;
  Octets tampon, tamponDebordement;
  std::uint32_t pageEnTampon = 0;

  static QString cle(const QString& nom) { return nom.toLower(); }

  bool lirePage(std::uint32_t p, Octets& b) {
    if (p < 1 || p > nbPages) return false;
    b.resize(taillePage);
    return fichier.read(std::int64_t(p - 1) * taillePage, int(taillePage), b.data());
  }

  bool entete(std::uint32_t p, const Octets& b, EntetePage& e) const {
    const int debut = p == 1 ? 100 : 0;
    if (debut + 12 > int(utile)) return false;
    e.type = b[std::size_t(debut)];
    const bool interieur = e.type == kInterieurTable || e.type == kInterieurIndex;
    if (!interieur && e.type != kFeuilleTable && e.type != kFeuilleIndex) return false;
    e.nbCellules = be16(&b[std::size_t(debut + 3)]);
    e.tableau = debut + (interieur ? 12 : 8);
    if (e.tableau + 2 * e.nbCellules > int(utile)) return false;
    e.droite = interieur ? be32(&b[std::size_t(debut + 8)]) : 0;
    return true;
  }

  // Offset of cell `i`, -1 when its pointer leads outside the page's cell area.
  int cellule(const Octets& b, const EntetePage& e, int i) const {
    const int off = be16(&b[std::size_t(e.tableau + 2 * i)]);
    return off >= e.tableau + 2 * e.nbCellules && off < int(utile) ? off : -1;
  }

  // The payload of `taille` bytes of the cell whose payload starts at `pos`, gathered from
  // its overflow pages; false when it cannot be read whole.
  bool charge(const Octets& b, int pos, std::int64_t taille, bool index, Octets& out) {
    const std::int64_t u = utile;
    if (taille < 0 || taille > std::int64_t(nbPages) * u) return false;
    const std::int64_t x = index ? ((u - 12) * 64 / 255) - 23 : u - 35;
    const std::int64_t m = ((u - 12) * 32 / 255) - 23;
    std::int64_t local = taille;
    if (taille > x) {
      const std::int64_t k = m + (taille - m) % (u - 4);
      local = k <= x ? k : m;
    }
    if (pos + local + (local < taille ? 4 : 0) > u) return false;
    out.assign(b.begin() + pos, b.begin() + pos + local);
    if (local == taille) return true;
    std::uint32_t suivante = be32(&b[std::size_t(pos + local)]);
    // A chain that comes back to one of its pages would give that page's bytes again.
    std::vector<std::uint32_t> vues;
    for (std::int64_t reste = taille - local; reste > 0;) {
      if (std::find(vues.begin(), vues.end(), suivante) != vues.end() || !lirePage(suivante, tamponDebordement))
        return false;
      vues.push_back(suivante);
      const std::int64_t n = std::min(reste, u - 4);
      out.insert(out.end(), tamponDebordement.begin() + 4, tamponDebordement.begin() + 4 + n);
      reste -= n;
      suivante = be32(tamponDebordement.data());
    }
    return true;
  }

  // The rows of a table leaf page that can be read; false when one cannot.
  bool lignesDeFeuille(const Octets& b, const EntetePage& e, std::vector<LigneLue>& lignes) {
    lignes.clear();
    bool entiere = true;
    const std::uint8_t* fin = b.data() + utile;
    for (int i = 0; i < e.nbCellules; ++i) {
      const int off = cellule(b, e, i);
      std::int64_t taille = 0, rowid = 0;
      int k1 = 0, k2 = 0;
      LigneLue l;
      if (off < 0 || (k1 = varint(b.data() + off, fin, taille)) == 0 ||
          (k2 = varint(b.data() + off + k1, fin, rowid)) == 0 || !charge(b, off + k1 + k2, taille, false, l.charge) ||
          !enregistrement(l.charge, l.champs)) {
        entiere = false;
        continue;
      }
      l.rowid = rowid;
      l.cellule = std::uint16_t(i);
      lignes.push_back(std::move(l));
    }
    return entiere;
  }

  // Walks a table tree from its root; every leaf page reached is given to `id` (-1: the
  // schema's own tree, whose rows go to `schema`). A page is only the tree's if its row
  // numbers lie between the keys its parent gives it: a child number damaged into another
  // tree's page is not followed there. False when a page could not be read.
  bool parcourirTable(std::uint32_t racine, int id, std::vector<LigneLue>* schema) {
    struct Visite {
      std::uint32_t page;
      std::int64_t bas, haut;  // row numbers in (bas, haut]; bas = min: no lower bound
    };
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    bool entiere = true;
    std::vector<Visite> pile{{racine, kMin, std::numeric_limits<std::int64_t>::max()}};
    Octets b;
    std::vector<LigneLue> lignes;
    EntetePage e;
    while (!pile.empty()) {
      const Visite v = pile.back();
      const std::uint32_t p = v.page;
      pile.pop_back();
      if (p < 1 || p > nbPages || etat[p] != Inconnue || !lirePage(p, b) || !entete(p, b, e) ||
          (e.type != kFeuilleTable && e.type != kInterieurTable)) {
        entiere = false;
        continue;
      }
      const auto dedans = [&](std::int64_t n) { return (v.bas == kMin || n > v.bas) && n <= v.haut; };
      if (e.type == kInterieurTable) {
        etat[p] = DansTable;
        std::int64_t bas = v.bas;
        for (int i = 0; i < e.nbCellules; ++i) {
          const int off = cellule(b, e, i);
          std::int64_t cle = 0;
          if (off < 0 || off + 4 > int(utile) || varint(b.data() + off + 4, b.data() + utile, cle) == 0 ||
              !dedans(cle) || (bas != kMin && cle <= bas)) {
            entiere = false;
            continue;
          }
          pile.push_back({be32(&b[std::size_t(off)]), bas, cle});
          bas = cle;
        }
        pile.push_back({e.droite, bas, v.haut});
        continue;
      }
      if (!lignesDeFeuille(b, e, lignes)) entiere = false;
      if (!std::all_of(lignes.begin(), lignes.end(), [&](const LigneLue& l) { return dedans(l.rowid); })) {
        entiere = false;
        continue;
      }
      etat[p] = DansTable;
      for (LigneLue& l : lignes) {
        if (schema) {
          schema->push_back(std::move(l));
        } else {
          tables[std::size_t(id)].parArbre.push_back({l.rowid, p, l.cellule});
          tables[std::size_t(id)].lues.insert(l.rowid);
        }
      }
    }
    return entiere;
  }

  // Walks an index tree; the row number closing each entry goes to `nommees`.
  bool parcourirIndex(std::uint32_t racine, std::unordered_set<std::int64_t>& nommees) {
    bool entier = true;
    std::vector<std::uint32_t> pile{racine};
    Octets b, c;
    std::vector<Champ> champs;
    EntetePage e;
    while (!pile.empty()) {
      const std::uint32_t p = pile.back();
      pile.pop_back();
      if (p < 1 || p > nbPages || etat[p] != Inconnue || !lirePage(p, b) || !entete(p, b, e) ||
          (e.type != kFeuilleIndex && e.type != kInterieurIndex)) {
        entier = false;
        continue;
      }
      etat[p] = DansIndex;
      const bool interieur = e.type == kInterieurIndex;
      const std::uint8_t* fin = b.data() + utile;
      for (int i = 0; i < e.nbCellules; ++i) {
        int off = cellule(b, e, i);
        if (off >= 0 && interieur) {
          if (off + 4 > int(utile)) off = -1;
          else pile.push_back(be32(&b[std::size_t(off)])), off += 4;
        }
        std::int64_t taille = 0;
        int k = 0;
        if (off < 0 || (k = varint(b.data() + off, fin, taille)) == 0 || !charge(b, off + k, taille, true, c) ||
            !enregistrement(c, champs) || champs.empty() || !champs.back().entier()) {
          entier = false;
          continue;
        }
        nommees.insert(entierDe(c, champs.back()));
      }
      if (interieur) pile.push_back(e.droite);
    }
    return entier;
  }

  // Whether every value of the row can be stored in the table's columns as written (its
  // type class, and with `largeurs` the width of its texts).
  bool convient(const FormeTable& f, const LigneLue& l, bool largeurs) const {
    if (l.champs.size() != f.colonnes.size()) return false;
    for (std::size_t i = 0; i < l.champs.size(); ++i) {
      const Champ& v = l.champs[i];
      const ColonneDeclaree& c = f.colonnes[i];
      if (c.aliasRowid) {
        if (!v.nul()) return false;
        continue;
      }
      if (v.nul()) continue;
      switch (c.affinite) {
        case 'I':
        case 'R':
          if (!v.entier() && !v.reel()) return false;
          break;
        case 'N':
          if (v.octets()) return false;
          break;
        case 'T':
          if (!v.texte()) return false;
          if (largeurs && c.largeur > 0 && caracteres(l.charge, v, encodage) > std::size_t(c.largeur)) return false;
          break;
        default: break;
      }
    }
    return true;
  }

  // A row of the schema table: type, name, table, root page, statement.
  bool ligneDeSchema(const LigneLue& l) const {
    if (l.champs.size() != 5 || !l.champs[0].texte() || !l.champs[1].texte() || !l.champs[2].texte() ||
        !(l.champs[3].entier() || l.champs[3].nul()) || !(l.champs[4].texte() || l.champs[4].nul()))
      return false;
    const QString type = texte(l, 0);
    return type == QLatin1String("table") || type == QLatin1String("index") || type == QLatin1String("view") ||
           type == QLatin1String("trigger");
  }

  QString texte(const LigneLue& l, std::size_t i) const {
    return enTexte(valeurDe(l.charge, l.champs[i]).octets, encodage);
  }

  int ajouterTable(const FormeTable& f) {
    const QString k = cle(f.nom);
    if (const auto it = parNom.constFind(k); it != parNom.constEnd()) return *it;
    tables.emplace_back();
    tables.back().t.forme = f;
    parNom.insert(k, int(tables.size() - 1));
    return int(tables.size() - 1);
  }

  void analyser(const std::vector<FormeTable>& programme);
  void donnerOrpheline(std::uint32_t p, const std::vector<LigneLue>& lignes);
  void conclure(TableInterne& t);
};

void LecturePages::Impl::analyser(const std::vector<FormeTable>& programme) {
  std::uint8_t h[100];
  if (tailleFichier < 100 || !fichier.read(0, 100, h) || std::memcmp(h, "SQLite format 3", 16) != 0)
    throw RuntimeError(err::UnrecognizedFormat, QStringLiteral("not an SQLite database"), QString());
  taillePage = std::uint32_t(be16(h + 16));
  if (taillePage == 1) taillePage = 65536;
  if (taillePage < 512 || taillePage > 65536 || (taillePage & (taillePage - 1)) || int(h[20]) > int(taillePage) - 480)
    throw RuntimeError(err::UnrecognizedFormat, QStringLiteral("page size unreadable"), QString());
  utile = taillePage - h[20];
  encodage = be32(h + 56) >= 1 && be32(h + 56) <= 3 ? int(be32(h + 56)) : 1;
  version = std::int32_t(be32(h + 60));
  // Pages past the file's end are gone; the header's count is believed when it is current.
  const std::int64_t dansFichier = std::min<std::int64_t>(tailleFichier / taillePage, 0xFFFFFFFE);
  nbPages = std::uint32_t(dansFichier);
  const std::uint32_t selonEntete = be32(h + 28);
  if (selonEntete > 0 && be32(h + 24) == be32(h + 92)) nbPages = std::min(nbPages, selonEntete);
  etat.assign(std::size_t(nbPages) + 1, Inconnue);

  // Pages that are no tree's: the lock-byte page, the pointer maps, the free list.
  const std::uint64_t verrou = 1073741824ull / taillePage + 1;
  if (verrou <= nbPages) etat[verrou] = Autre;
  if (be32(h + 52) != 0) {
    for (std::uint64_t p = 2; p <= nbPages; p += utile / 5 + 1) etat[p] = Autre;
  }
  Octets b;
  for (std::uint32_t tronc = be32(h + 32); tronc >= 2 && tronc <= nbPages && etat[tronc] == Inconnue;) {
    etat[tronc] = Liberee;
    if (!lirePage(tronc, b)) break;
    const std::uint32_t n = std::min<std::uint32_t>(be32(b.data() + 4), (utile - 8) / 4);
    for (std::uint32_t i = 0; i < n; ++i) {
      const std::uint32_t f = be32(b.data() + 8 + 4 * i);
      if (f >= 2 && f <= nbPages && etat[f] == Inconnue) etat[f] = Liberee;
    }
    tronc = be32(b.data());
  }

  // The schema: its own tree from page 1, and when that cannot be read whole, its rows on
  // pages no tree reaches.
  std::vector<LigneLue> schema;
  const bool schemaEntier = parcourirTable(1, -1, &schema);
  if (!schemaEntier) {
    std::vector<LigneLue> lignes;
    EntetePage e;
    for (std::uint32_t p = 2; p <= nbPages; ++p) {
      if (etat[p] != Inconnue || !lirePage(p, b) || !entete(p, b, e) || e.type != kFeuilleTable) continue;
      lignesDeFeuille(b, e, lignes);
      if (!lignes.empty() && std::all_of(lignes.begin(), lignes.end(), [&](const LigneLue& l) { return ligneDeSchema(l); }))
        for (LigneLue& l : lignes) schema.push_back(std::move(l));
    }
  }
  struct Index {
    QString table;
    std::uint32_t racine;
  };
  std::vector<Index> index;
  for (const LigneLue& l : schema) {
    if (!ligneDeSchema(l)) continue;
    const QString type = texte(l, 0), nom = texte(l, 1);
    const std::int64_t racine = l.champs[3].entier() ? entierDe(l.charge, l.champs[3]) : 0;
    if (type == QLatin1String("table")) {
      if (parNom.contains(cle(nom))) continue;
      FormeTable f = FormeDepuisSql(nom, l.champs[4].texte() ? texte(l, 4) : QString());
      const int id = ajouterTable(f);
      tables[std::size_t(id)].connue = true;
      tables[std::size_t(id)].racine = racine > 0 && racine <= nbPages ? std::uint32_t(racine) : 0;
    } else if (type == QLatin1String("index") && racine > 0 && racine <= nbPages) {
      index.push_back({texte(l, 2), std::uint32_t(racine)});
    }
  }
  // The program's tables: their columns where the file's schema does not give them, and
  // the tables it does not name at all when the schema could not be read whole.
  for (const FormeTable& f : programme) {
    const auto it = parNom.constFind(cle(f.nom));
    if (it == parNom.constEnd()) {
      if (!schemaEntier) ajouterTable(f);
    } else if (tables[std::size_t(*it)].t.forme.colonnes.empty() && !tables[std::size_t(*it)].t.forme.sansRowid) {
      tables[std::size_t(*it)].t.forme.colonnes = f.colonnes;
    }
  }

  for (TableInterne& t : tables)
    if (t.racine && !t.t.forme.sansRowid) t.entiere = parcourirTable(t.racine, int(&t - tables.data()), nullptr);
  for (const Index& i : index) {
    const auto it = parNom.constFind(cle(i.table));
    if (it == parNom.constEnd()) continue;
    TableInterne& t = tables[std::size_t(*it)];
    const std::size_t avant = t.nommees.size();
    const bool entier = parcourirIndex(i.racine, t.nommees);
    t.indexSain = t.indexSain || entier;
    t.indexLu = t.indexLu || entier || t.nommees.size() > avant;
  }

  // Every other table leaf page: its rows go to the one table they can belong to.
  std::vector<LigneLue> lignes;
  EntetePage e;
  for (std::uint32_t p = 2; p <= nbPages; ++p) {
    if (etat[p] != Inconnue || !lirePage(p, b) || !entete(p, b, e) || e.type != kFeuilleTable) continue;
    lignesDeFeuille(b, e, lignes);
    if (!lignes.empty()) donnerOrpheline(p, lignes);
  }
  for (TableInterne& t : tables) conclure(t);
}

void LecturePages::Impl::donnerOrpheline(std::uint32_t p, const std::vector<LigneLue>& lignes) {
  if (std::all_of(lignes.begin(), lignes.end(), [&](const LigneLue& l) { return ligneDeSchema(l); })) return;
  const auto tous = [&](const TableInterne& t, bool largeurs) {
    return std::all_of(lignes.begin(), lignes.end(), [&](const LigneLue& l) { return convient(t.t.forme, l, largeurs); });
  };
  std::vector<TableInterne*> candidates;
  for (TableInterne& t : tables) {
    if (t.t.forme.sansRowid || t.t.forme.colonnes.empty() || !tous(t, false)) continue;
    // A tree read whole has every page of its own: a page it does not reach holds rows
    // it no longer has. So do rows that no index of the table names, when one reads whole.
    if (t.entiere) continue;
    if (t.indexSain && std::none_of(lignes.begin(), lignes.end(), [&](const LigneLue& l) { return t.nommees.count(l.rowid) > 0; }))
      continue;
    candidates.push_back(&t);
  }
  if (candidates.size() > 1) {
    std::vector<TableInterne*> etroites;
    for (TableInterne* t : candidates)
      if (tous(*t, true)) etroites.push_back(t);
    if (!etroites.empty()) candidates = etroites;
  }
  if (candidates.size() == 1) {
    for (const LigneLue& l : lignes) {
      candidates.front()->orphelines.push_back({l.rowid, p, l.cellule});
      candidates.front()->lues.insert(l.rowid);
    }
  } else if (candidates.size() > 1) {
    ambigues += qsizetype(lignes.size());
    for (const TableInterne* t : candidates) tablesAmbigues.insert(t->t.forme.nom);
  }
}

void LecturePages::Impl::conclure(TableInterne& t) {
  const auto parNumero = [](const LigneTrouvee& a, const LigneTrouvee& b) { return a.rowid < b.rowid; };
  std::stable_sort(t.parArbre.begin(), t.parArbre.end(), parNumero);
  t.parArbre.erase(std::unique(t.parArbre.begin(), t.parArbre.end(),
                               [](const LigneTrouvee& a, const LigneTrouvee& b) { return a.rowid == b.rowid; }),
                   t.parArbre.end());
  std::stable_sort(t.orphelines.begin(), t.orphelines.end(), parNumero);
  std::vector<LigneTrouvee> lignes = t.parArbre;
  for (std::size_t i = 0; i < t.orphelines.size();) {
    std::size_t j = i;
    while (j < t.orphelines.size() && t.orphelines[j].rowid == t.orphelines[i].rowid) ++j;
    const std::int64_t n = t.orphelines[i].rowid;
    // The row the tree reaches is the table's; two pages no tree reaches cannot say which
    // of theirs is.
    if (!std::binary_search(t.parArbre.begin(), t.parArbre.end(), t.orphelines[i], parNumero) &&
        !(t.indexSain && !t.nommees.count(n))) {
      if (j - i == 1) {
        lignes.push_back(t.orphelines[i]);
      } else {
        ambigues += qsizetype(j - i);
        tablesAmbigues.insert(t.t.forme.nom);
      }
    }
    i = j;
  }
  std::sort(lignes.begin(), lignes.end(), parNumero);
  t.t.lignes = std::move(lignes);
  t.t.atteinte = t.entiere;
  long long perdues = 0;
  for (const std::int64_t n : t.nommees) perdues += !t.lues.count(n);
  t.t.perdues = !t.entiere && !t.indexLu ? -1 : perdues;
  t.parArbre = {};
  t.orphelines = {};
}

LecturePages::LecturePages(sqlite3* source, const std::vector<FormeTable>& programme)
    : d_(std::make_unique<Impl>(source)) {
  d_->analyser(programme);
}

LecturePages::~LecturePages() = default;

const TableTrouvee* LecturePages::table(const QString& nom) const {
  const auto it = d_->parNom.constFind(Impl::cle(nom));
  if (it == d_->parNom.constEnd()) return nullptr;
  const TableInterne& t = d_->tables[std::size_t(*it)];
  return t.t.forme.sansRowid ? nullptr : &t.t;
}

bool LecturePages::lire(const LigneTrouvee& ligne, std::vector<Valeur>& valeurs) {
  valeurs.clear();
  Impl& d = *d_;
  if (d.pageEnTampon != ligne.page) {
    d.pageEnTampon = 0;
    if (!d.lirePage(ligne.page, d.tampon)) return false;
    d.pageEnTampon = ligne.page;
  }
  EntetePage e;
  if (!d.entete(ligne.page, d.tampon, e) || ligne.cellule >= e.nbCellules) return false;
  const int off = d.cellule(d.tampon, e, ligne.cellule);
  const std::uint8_t* fin = d.tampon.data() + d.utile;
  std::int64_t taille = 0, rowid = 0;
  int k1 = 0, k2 = 0;
  Octets c;
  std::vector<Champ> champs;
  if (off < 0 || (k1 = varint(d.tampon.data() + off, fin, taille)) == 0 ||
      (k2 = varint(d.tampon.data() + off + k1, fin, rowid)) == 0 || rowid != ligne.rowid) {
    return false;
  }
  // The overflow pages are read into their own buffer: the page stays in the cache.
  if (!d.charge(d.tampon, off + k1 + k2, taille, false, c) || !enregistrement(c, champs)) return false;
  for (const Champ& f : champs) valeurs.push_back(valeurDe(c, f));
  return true;
}

std::int32_t LecturePages::versionUtilisateur() const { return d_->version; }
int LecturePages::encodage() const { return d_->encodage; }
long long LecturePages::ambigues() const { return d_->ambigues; }
QStringList LecturePages::tablesAmbigues() const {
  QStringList r(d_->tablesAmbigues.begin(), d_->tablesAmbigues.end());
  r.sort();
  return r;
}

}  // namespace maintenance
