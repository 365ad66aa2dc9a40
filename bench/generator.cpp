/*
 * Produces a synthetic library catalogue and files it through the program's own write and indexing
 * routines. Alea is a random stream whose state advances by a fixed step, and Zipf turns its draws
 * into popularity ranks so that a few headings recur often. The *DeRang methods turn a rank into
 * heading text by hashing the rank with a fixed salt per kind, never touching the stream.
 * Generateur::suivant draws one document's fields in a fixed order, and ColonnesLivre lays them
 * out as the Livre row. EcrireEtFiler writes that row and links the document to its headings by
 * setting core's current-value globals before each Lier call. EnregistrerDocument and
 * GenererCatalogue wrap it in transactions: one per document, or one per 1000 documents.
 */
#include "generator.h"

#include <QElapsedTimer>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "core/comparison_key.h"
#include "core/database.h"
#include "core/dewey.h"
#include "core/documents.h"
#include "core/filing.h"
#include "core/headings.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/db/transaction.h"

namespace benchsupport {

using core::CalculerComp;
using core::Pad;

namespace {

// Stateless form of the steps Alea::suivant applies to its state: add a fixed step, then two
// xor-shift-multiply rounds and a final xor-shift, so the result depends only on x.
std::uint64_t melanger(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// The identity behind a heading rank: the same rank gives the same heading in every
// generator, and popular ranks are spread over the alphabet.
std::uint64_t identite(int rang, std::uint64_t sel) { return melanger(std::uint64_t(rang) * 0x100000001B3ull ^ sel); }

// Picks by hash: the entry is h % N, so callers pass h shifted by different amounts to get
// separate picks from one identity, e.g. h >> 8 for the family and h >> 24 for the first name.
template <std::size_t N>
QString choisir(const char* const (&liste)[N], std::uint64_t h) {
  return QString::fromUtf8(liste[h % N]);
}

// Picks by draw: consumes one value of the stream `a`, so each call moves every later draw of that
// stream.
template <std::size_t N>
QString choisir(const char* const (&liste)[N], Alea& a) {
  return QString::fromUtf8(liste[a.entier(int(N))]);
}

// ---- Authors: a third of the families are common names, the rest built from syllables.
const char* const kFamilles[] = {
    "Martin",         "Bernard",       "Dubois",   "Thomas",   "Robert",         "Richard",   "Petit",
    "Durand",         "Leroy",         "Moreau",   "Simon",    "Laurent",        "Lefèvre",   "Michel",
    "Garcia",         "David",         "Bertrand", "Roux",     "Vincent",        "Fournier",  "Morel",
    "Girard",         "André",         "Mercier",  "Dupont",   "Lambert",        "Bonnet",    "François",
    "Martínez",       "Légaré",        "Gagnon",   "Tremblay", "Côté",           "Bouchard",  "Gauthier",
    "Pelletier",      "Bélanger",      "Lévesque", "Bergeron", "Leblanc",        "Smith",     "Johnson",
    "Williams",       "Brown",         "Jones",    "Miller",   "Müller",         "Schmidt",   "Rossi",
    "Ferrari",        "Fernández",     "O'Brien",  "O'Connor", "Le Goff",        "Le Clézio", "Saint-Exupéry",
    "de La Fontaine", "de Beauvoir",   "Hugo",     "Zola",     "Camus",          "Sartre",    "Proust",
    "Flaubert",       "Verne",         "Dumas",    "Balzac",   "Maupassant",     "Colette",   "Pagnol",
    "Giono",          "Éluard",        "Prévert",  "Queneau",  "Yourcenar",      "Modiano",   "Ernaux",
    "Gary",           "Duras",         "Sagan",    "Pennac",   "Goscinny",       "Uderzo",    "Hergé",
    "Sempé",          "Ponti",         "Ungerer",  "Rowling",  "Tolkien",        "Christie",  "Simenon",
    "Vargas",         "Musso",         "Lévy",     "Werber",   "Nothomb",        "Dicker",    "Thúy",
    "Laferrière",     "Tremblay-Côté", "Lemaître", "Gaudé",    "Énard",          "Ndiaye",    "Kristof",
    "Süskind",        "Mankell",       "Nesbø",    "Murakami", "García Márquez", "Eco",       "Ängström"};
// Built names: a syllable ending in a vowel, a consonant, an ending ("Ba" "rn" "ard").
const char* const kDebuts[] = {"Ba", "Be", "Bou", "Bri", "Ca",  "Cha", "Cou", "Da",  "De", "Du", "Fa", "Fe",
                               "Fo", "Ga", "Gi",  "Gou", "Ja",  "Jo",  "La",  "Le",  "Lé", "Lo", "Ma", "Me",
                               "Mé", "Mo", "Na",  "No",  "Pa",  "Pe",  "Pi",  "Pou", "Ra", "Re", "Ri", "Ro",
                               "Sa", "Se", "Ta",  "Te",  "Thi", "Va",  "Ve",  "Vi",  "Ché"};
// Middle consonants of built names, the second of three parts after a syllable from kDebuts.
const char* const kMilieux[] = {"r",  "l",  "n",  "ss", "ch", "rn", "rt", "v",  "m",  "d",  "g",  "t", "b",
                                "nn", "ll", "rg", "rm", "lv", "st", "nt", "br", "tr", "gn", "rd", "c"};
// Endings of built names, also combined with kDebuts and kMilieux into built publisher names.
const char* const kFins[] = {"ard",  "et",   "ier",   "aud",   "ot",   "eau",   "in",   "ès",   "ault",
                             "ois",  "ette", "on",    "ey",    "é",    "ac",    "oux",  "elle", "an",
                             "ière", "ez",   "as",    "ic",    "ay",   "ent",   "eux",  "y",    "al",
                             "ol",   "eron", "ereau", "illon", "ache", "ineau", "ouin", "aire"};
// First names, placed after the family name and a comma; they include accented, hyphenated and
// initialled forms such as "J.-P.".
const char* const kPrenoms[] = {
    "Jean",     "Marie",   "Pierre",   "Anne",   "Jacques",  "Françoise", "Michel",   "Hélène",      "François",
    "Élise",    "Jérôme",  "Zoé",      "Chloé",  "Gaëlle",   "Noël",      "Anaïs",    "Loïc",        "Joël",
    "Émile",    "Agnès",   "Béatrice", "Cécile", "Frédéric", "Gérard",    "Hervé",    "Irène",       "Jérémie",
    "Léa",      "Mélanie", "Nadège",   "Océane", "Raphaël",  "Stéphane",  "Thérèse",  "Valérie",     "Yves",
    "Paul",     "Louise",  "Henri",    "Claire", "Antoine",  "Camille",   "Nicolas",  "Julie",       "Philippe",
    "Isabelle", "Alain",   "Sophie",   "Daniel", "Nathalie", "John",      "Mary",     "David",       "Sarah",
    "Peter",    "Emma",    "Hans",     "Ingrid", "José",     "Inés",      "Giovanni", "Chiara",      "Sean",
    "Siobhán",  "Kenji",   "Yuki",     "J.-P.",  "J.-M.",    "Marie-Ève", "Jean-Luc", "Anne-Sophie", "Ève"};
// Role of a person: mostly author; the others only add headings of their own.
const char* const kRolesSecondaires[] = {"T", "I", "P", "D", "E", "T", "I"};

// ---- Titles.
struct Nom {
  // Singular form, which may be several words ("île au trésor"); it follows the article that genre
  // and elide choose.
  const char* mot;
  char genre;  // 'm' or 'f'
  bool elide;  // takes "L'"
  // Plural form, used only after "Les"; for nouns such as "héros" or "paix" it equals the
  // singular.
  const char* pluriel;
};
// Each noun carries what titreFrancais needs to make the article and adjective agree with it, so a
// new entry must set all four fields.
const Nom kNoms[] = {{"jardin", 'm', false, "jardins"},
                     {"maison", 'f', false, "maisons"},
                     {"amour", 'm', true, "amours"},
                     {"île", 'f', true, "îles"},
                     {"étoile", 'f', true, "étoiles"},
                     {"été", 'm', true, "étés"},
                     {"enfant", 'm', true, "enfants"},
                     {"château", 'm', false, "châteaux"},
                     {"forêt", 'f', false, "forêts"},
                     {"rêve", 'm', false, "rêves"},
                     {"mer", 'f', false, "mers"},
                     {"nuit", 'f', false, "nuits"},
                     {"voyage", 'm', false, "voyages"},
                     {"histoire", 'f', true, "histoires"},
                     {"écume", 'f', true, "écumes"},
                     {"héros", 'm', false, "héros"},
                     {"âme", 'f', true, "âmes"},
                     {"fenêtre", 'f', false, "fenêtres"},
                     {"cœur", 'm', false, "cœurs"},
                     {"secret", 'm', false, "secrets"},
                     {"chemin", 'm', false, "chemins"},
                     {"ombre", 'f', true, "ombres"},
                     {"loup", 'm', false, "loups"},
                     {"prince", 'm', false, "princes"},
                     {"reine", 'f', false, "reines"},
                     {"oiseau", 'm', true, "oiseaux"},
                     {"hiver", 'm', true, "hivers"},
                     {"automne", 'm', true, "automnes"},
                     {"printemps", 'm', false, "printemps"},
                     {"ville", 'f', false, "villes"},
                     {"femme", 'f', false, "femmes"},
                     {"homme", 'm', true, "hommes"},
                     {"guerre", 'f', false, "guerres"},
                     {"paix", 'f', false, "paix"},
                     {"silence", 'm', false, "silences"},
                     {"montagne", 'f', false, "montagnes"},
                     {"rivière", 'f', false, "rivières"},
                     {"lumière", 'f', false, "lumières"},
                     {"école", 'f', true, "écoles"},
                     {"élève", 'm', true, "élèves"},
                     {"médecin", 'm', false, "médecins"},
                     {"dragon", 'm', false, "dragons"},
                     {"sorcière", 'f', false, "sorcières"},
                     {"aventure", 'f', true, "aventures"},
                     {"énigme", 'f', true, "énigmes"},
                     {"cuisine", 'f', false, "cuisines"},
                     {"musique", 'f', false, "musiques"},
                     {"peintre", 'm', false, "peintres"},
                     {"ami", 'm', true, "amis"},
                     {"frère", 'm', false, "frères"},
                     {"sœur", 'f', false, "sœurs"},
                     {"île au trésor", 'f', true, "îles"},
                     {"bête", 'f', false, "bêtes"},
                     {"géant", 'm', false, "géants"},
                     {"détective", 'm', false, "détectives"},
                     {"mémoire", 'f', false, "mémoires"},
                     {"pays", 'm', false, "pays"}};
// Masculine adjectives for nouns of genre 'm'; kAdjectifsF holds the feminine forms in the same
// order, though a title draws from only one of the two lists.
const char* const kAdjectifsM[] = {"petit", "grand",   "secret",     "dernier", "perdu",
                                   "noir",  "blanc",   "mystérieux", "éternel", "oublié",
                                   "bleu",  "étrange", "premier",    "sauvage", "doré"};
const char* const kAdjectifsF[] = {"petite", "grande",  "secrète",     "dernière",  "perdue",
                                   "noire",  "blanche", "mystérieuse", "éternelle", "oubliée",
                                   "bleue",  "étrange", "première",    "sauvage",   "dorée"};
// Complements appended in 35 of 100 French titles, after the noun or its adjective; they carry
// digits, elisions and accents.
const char* const kComplements[] = {
    "de la mer",   "du Nord",       "des ombres",       "de l'aube",      "du bout du monde", "de Paris",
    "d'Égypte",    "sous la pluie", "au clair de lune", "en Provence",    "de mon père",      "des étoiles",
    "à Montréal",  "de Noël",       "du désert",        "de la forêt",    "d'automne",        "du lac",
    "sans retour", "de l'été 1976", "au Moyen Âge",     "du XIXe siècle", "à la campagne",    "en hiver"};
// English nouns; titreAnglais may draw two of them, the second one after " of the ".
const char* const kEnNoms[] = {"Garden",   "House", "Tale",    "Secret", "Island",  "Road",    "River",   "Night",
                               "Shadow",   "Stone", "Winter",  "Ghost",  "Kingdom", "Mirror",  "Ocean",   "Dream",
                               "Mountain", "Storm", "Library", "Queen",  "Wolf",    "Journey", "Silence", "Fire"};
// English adjectives, put before the noun in half of the English titles.
const char* const kEnAdjectifs[] = {"Secret", "Old",    "Last",  "Lost",   "Hidden",    "Silent",  "Dark",
                                    "Golden", "Little", "Great", "Broken", "Forgotten", "Endless", "Wild"};
// Shared by the first and second sub-title fields and by the " : …, Tome n" suffix that titre adds
// to 4 titles in 100.
const char* const kSousTitres[] = {"roman",
                                   "nouvelles",
                                   "récit",
                                   "poèmes",
                                   "conte",
                                   "une enquête du commissaire Maigret",
                                   "théâtre",
                                   "bande dessinée",
                                   "essai",
                                   "guide pratique",
                                   "mémoires",
                                   "suivi de La Chute",
                                   "édition illustrée",
                                   "a novel",
                                   "Tome 2",
                                   "Tome 3",
                                   "100 recettes faciles",
                                   "1914-1918",
                                   "l'intégrale"};
// Month names for the "day month" form of titreAvecNombre.
const char* const kMois[] = {"janvier", "février", "mars",      "avril",   "mai",      "juin",
                             "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};

// ---- Subjects: a topic, often followed by a subdivision.
const char* const kSujets[] = {"Histoire",
                               "Romans policiers",
                               "Cuisine",
                               "Astronomie",
                               "Jardinage",
                               "Poésie française",
                               "Seconde Guerre mondiale (1939-1945)",
                               "Révolution française (1789-1799)",
                               "Écologie",
                               "Économie",
                               "Éducation",
                               "Énergie solaire",
                               "Mathématiques",
                               "Physique",
                               "Informatique",
                               "Philosophie",
                               "Psychologie",
                               "Santé",
                               "Sports",
                               "Football",
                               "Musique",
                               "Peinture",
                               "Cinéma",
                               "Théâtre",
                               "Voyages",
                               "Animaux",
                               "Chats",
                               "Chevaux",
                               "Dinosaures",
                               "Châteaux",
                               "Moyen Âge",
                               "Égypte ancienne",
                               "Océans",
                               "Forêts",
                               "Montagne",
                               "Volcans",
                               "Climat",
                               "Religion",
                               "Bouddhisme",
                               "Islam",
                               "Christianisme",
                               "Mythologie grecque",
                               "Contes",
                               "Fables",
                               "Sciences naturelles",
                               "Géographie",
                               "Architecture",
                               "Photographie",
                               "Bande dessinée",
                               "Science-fiction",
                               "Fantastique",
                               "Biographies",
                               "Droit",
                               "Politique",
                               "Emploi",
                               "Famille",
                               "Adolescence",
                               "Amitié",
                               "Mort",
                               "Handicap",
                               "Immigration",
                               "Femmes",
                               "Guerre 1914-1918",
                               "Automobiles",
                               "Trains",
                               "Aviation",
                               "Espace",
                               "Corps humain",
                               "Alimentation",
                               "Bricolage",
                               "Couture",
                               "Jeux",
                               "Langue française",
                               "Anglais (langue)",
                               "Grammaire",
                               "Orthographe",
                               "Dictionnaires",
                               "Art roman",
                               "Impressionnisme",
                               "Jazz",
                               "Opéra",
                               "Danse",
                               "Internet",
                               "Robotique",
                               "Génétique",
                               "Médecine"};
// Subdivisions joined to a topic with " -- "; matiereDeRang uses them only for ranks past the
// length of the topic list.
const char* const kSubdivisions[] = {"France",
                                     "Bretagne",
                                     "Québec",
                                     "Afrique",
                                     "Japon",
                                     "Paris",
                                     "19e siècle",
                                     "20e siècle",
                                     "Moyen Âge",
                                     "1945-...",
                                     "Ouvrages pour la jeunesse",
                                     "Guides pratiques",
                                     "Dictionnaires",
                                     "Histoire",
                                     "Romans",
                                     "Biographies",
                                     "Étude et enseignement",
                                     "Aspect social",
                                     "Europe",
                                     "États-Unis",
                                     "Antiquité",
                                     "Exercices",
                                     "Atlas"};

// ---- Publishers, series, places.
const char* const kEditeurs[] = {"Gallimard",
                                 "Éditions du Seuil",
                                 "Flammarion",
                                 "Hachette",
                                 "Albin Michel",
                                 "Actes Sud",
                                 "Penguin Books",
                                 "L'École des loisirs",
                                 "Bayard Jeunesse",
                                 "Presses universitaires de France",
                                 "Dargaud",
                                 "Casterman",
                                 "Pocket",
                                 "Le Livre de poche",
                                 "Fayard",
                                 "Grasset",
                                 "Robert Laffont",
                                 "Plon",
                                 "Larousse",
                                 "Nathan",
                                 "Belin",
                                 "Milan",
                                 "Dupuis",
                                 "Delcourt",
                                 "Glénat",
                                 "La Découverte",
                                 "Odile Jacob",
                                 "Éditions de Minuit",
                                 "P.O.L",
                                 "Stock",
                                 "Julliard",
                                 "Denoël",
                                 "Mercure de France",
                                 "Rivages",
                                 "Zulma",
                                 "Boréal",
                                 "Leméac",
                                 "Québec Amérique",
                                 "Éditions Dupuis",
                                 "Marabout",
                                 "Solar",
                                 "Hatier",
                                 "Bordas",
                                 "Magnard",
                                 "Dunod",
                                 "Eyrolles",
                                 "Vuibert",
                                 "Ellipses",
                                 "Armand Colin",
                                 "Payot",
                                 "Oxford University Press",
                                 "Random House",
                                 "HarperCollins",
                                 "Vintage",
                                 "Faber & Faber",
                                 "Éditions J'ai lu",
                                 "Points",
                                 "Folio",
                                 "10/18",
                                 "Rageot"};
// Real series names, used as they stand for the first ranks, so the most often drawn ranks get
// these texts; titreAvecNombre also uses them in its "Tome" form.
const char* const kCollections[] = {"Folio",
                                    "Le Livre de poche",
                                    "Que sais-je ?",
                                    "Bibliothèque verte",
                                    "Bibliothèque rose",
                                    "Points",
                                    "J'ai lu",
                                    "Astérix",
                                    "Les Aventures de Tintin",
                                    "Bibliothèque de la Pléiade",
                                    "Découvertes Gallimard",
                                    "Folio junior",
                                    "Harry Potter",
                                    "Série noire",
                                    "Masque",
                                    "Les Petits Livres d'or",
                                    "Castor poche",
                                    "Pocket jeunesse",
                                    "Mes premières découvertes",
                                    "Repères",
                                    "Profil d'une œuvre",
                                    "Classiques Larousse",
                                    "Étonnants classiques",
                                    "Lucky Luke",
                                    "Spirou et Fantasio",
                                    "Thorgal",
                                    "Les Schtroumpfs",
                                    "Le Petit Nicolas",
                                    "Cherub",
                                    "Chair de poule",
                                    "Mot de passe",
                                    "Babel",
                                    "Rivages noir",
                                    "Penguin Classics",
                                    "Oxford World's Classics"};
// Middle words of built series names, used by both collectionDeRang and collectionDeFamille.
const char* const kMotsCollection[] = {
    "Horizons",           "Découverte", "Jeunesse", "Essais", "Romans",   "Sciences", "Regards", "Mémoires",
    "Premières lectures", "Étoiles",    "Images",   "Poésie", "Histoire", "Voyages",  "Savoirs", "Planète"};
// Cities, used as the place of publication (padded to 20 in the Livre row) and inside built
// publisher and series names.
const char* const kVilles[] = {
    "Paris",         "Lyon",     "Montréal",         "Bruxelles", "Genève",     "London",
    "New York",      "Québec",   "Toulouse",         "Rennes",    "Marseille",  "Lausanne",
    "Arles",         "Grenoble", "Bordeaux",         "Nantes",    "Lille",      "Strasbourg",
    "Tournai",       "Namur",    "Oxford",           "Berlin",    "Sherbrooke", "Trois-Rivières",
    "Saint-Étienne", "Besançon", "Clermont-Ferrand", "Nîmes",     "Orléans",    "Dijon"};
// Storage places, none longer than five characters, so the Livre row's width of 5 keeps them
// whole; filing pads them to 15.
const char* const kLieuxStock[] = {"ADU",   "JEU",   "BD",  "MAG", "RES",   "DOC", "PER",
                                   "SALLE", "ANNEX", "REF", "ADO", "FONDS", "CD",  "DVD"};
// A genre code and its label, both filed: the code as a key of width 3, the label padded to 30.
struct Genre {
  const char* code;
  const char* libelle;
};
// No code is longer than three characters, the width of codegenre in the Livre row; since rank 0
// has the largest Zipf weight, "R" is the most frequent genre.
const Genre kGenres[] = {{"R", "Roman"},
                         {"RP", "Roman policier"},
                         {"DOC", "Documentaire"},
                         {"BD", "Bande dessinée"},
                         {"ALB", "Album"},
                         {"J", "Jeunesse"},
                         {"JR", "Roman jeunesse"},
                         {"RSF", "Science-fiction"},
                         {"POE", "Poésie"},
                         {"TH", "Théâtre"},
                         {"CON", "Contes"},
                         {"BIO", "Biographie"},
                         {"HIS", "Histoire"},
                         {"GEO", "Géographie"},
                         {"SCI", "Sciences"},
                         {"ART", "Arts"},
                         {"MUS", "Musique"},
                         {"CUI", "Cuisine"},
                         {"SPO", "Sports"},
                         {"DIC", "Dictionnaire"},
                         {"ENC", "Encyclopédie"},
                         {"LAN", "Langues"},
                         {"REL", "Religions"},
                         {"PHI", "Philosophie"},
                         {"JD", "Jeunesse documentaire"}};
// Dewey numbers as typed, the common ones first; rarer ranks get more digits.
const char* const kDewey[] = {
    "843",   "843.914", "843.92", "944",     "944.04", "940.53", "530",    "796.334", "641.5", "914.4", "133.1",
    "158.1", "155.5",   "306.85", "320.944", "330",    "370",    "372.4",  "398.2",   "500",   "510",   "520",
    "551.2", "567.9",   "570",    "580",     "590",    "599.75", "610",    "613.2",   "616.8", "621.3", "629.2",
    "635",   "636.7",   "636.8",  "641.59",  "646.4",  "700",    "709.04", "720",     "741.5", "750",   "759.4",
    "770",   "780",     "781.65", "782.1",   "791.43", "792",    "793",    "796",     "796.5", "800",   "808.8",
    "810",   "813.54",  "820",    "823.914", "830",    "833",    "840",    "841",     "842",   "848",   "850",
    "860",   "863",     "890",    "895.6",   "900",    "909",    "910",    "912",     "914.3", "915.2", "917.1",
    "920",   "930",     "932",    "937",     "938",    "940",    "940.3",  "940.1",   "943",   "945",   "946",
    "947",   "971.4",   "004",    "004.67",  "005.1",  "006.3",  "020",    "030",     "100",   "150",   "170",
    "200",   "220",     "230",    "297",     "294.3",  "300",    "301",    "305.4",   "310",   "340",   "360"};

}  // namespace

// ---- Alea, Zipf.

std::uint64_t Alea::suivant() {
  // The state advances by a fixed odd step, so it passes through every 64-bit value before
  // repeating; the caller gets the state after mixing, never the raw state.
  etat_ += 0x9E3779B97F4A7C15ull;
  std::uint64_t z = etat_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Scales a 64-bit draw into [0, n) by keeping the high 64 bits of the 128-bit product, with no
// modulo: a draw of 2^63 with n = 10 gives 5, and n = 0 gives 0.
int Alea::entier(int n) { return int((static_cast<unsigned __int128>(suivant()) * unsigned(n)) >> 64); }

// Keeps the top 53 bits, the precision of a double, and multiplies by 2^-53, giving a value in [0,
// 1) that never reaches 1.
double Alea::reel() { return double(suivant() >> 11) * 0x1.0p-53; }

// Stores the running sums of 1 / r^s for ranks r = 1..n, so the last sum is the total weight; an n
// below 1 still gets one rank. With n = 3 and s = 1 the sums are 1, 1.5 and 1.833.
Zipf::Zipf(int n, double s) : cumul_(std::size_t(std::max(n, 1))) {
  double total = 0;
  for (std::size_t r = 0; r < cumul_.size(); ++r) {
    total += 1.0 / std::pow(double(r + 1), s);
    cumul_[r] = total;
  }
}

// Draws u uniformly in [0, total) and returns the first index whose running sum exceeds u. With
// the sums 1, 1.5 and 1.833, u = 0.7 gives 0 and u = 1.2 gives 1, so index 0 is the most likely.
int Zipf::tirer(Alea& a) const {
  const double u = a.reel() * cumul_.back();
  return int(std::upper_bound(cumul_.begin(), cumul_.end(), u) - cumul_.begin()) % taille();
}

// ---- Generateur.

Generateur::Generateur(int documents, std::uint64_t graine)
    : alea_(graine),
      // About 0.6 author, 0.12 subject, 0.02 publisher and 0.025 series of the pool per
      // document: at any size most filings find their heading.
      auteurs_(std::max(2000, documents * 6 / 10), 1.0),
      matieres_(std::max(500, documents / 8), 1.05),
      editeurs_(std::max(200, documents / 50), 1.1),
      collections_(std::max(100, documents / 40), 1.1),
      famille_(std::max(50, documents / 200), 0.5),
      dewey_(std::max(300, documents / 30), 1.0),
      genres_(int(std::size(kGenres)), 0.9),
      lieux_(int(std::size(kLieuxStock)), 1.0),
      villes_(int(std::size(kVilles)), 1.0) {}

// The author of a rank, as "Family, First", with the role written through `role` when it is given;
// the method reads only the rank's identity and never alea_, so calling it does not move the
// stream.
QString Generateur::auteurDeRang(int rang, QString* role) const {
  const std::uint64_t h = identite(rang, 0xA17E0000ull);
  QString famille;
  // 35 identities in 100 take a listed family name; the rest build one from three parts.
  if (h % 100 < 35) {
    famille = choisir(kFamilles, h >> 8);
  } else {
    // Mixed-radix digits of one value: each division by a list's size moves on to the next digit.
    // For k = 100, start 10 gives "Fa", then k = 2 gives middle 2 ("n"), then k = 0 gives ending 0
    // ("ard"), making "Fanard".
    std::uint64_t k = h >> 8;
    famille = choisir(kDebuts, k);
    k /= std::size(kDebuts);
    famille += choisir(kMilieux, k);
    k /= std::size(kMilieux);
    famille += choisir(kFins, k);
  }
  // 80 authors in 100 get role "A", chosen by the bits from 40 up; the rest get a secondary role
  // picked by the bits from 48 up.
  if (role) *role = (h >> 40) % 100 < 80 ? QStringLiteral("A") : choisir(kRolesSecondaires, h >> 48);
  return famille + QStringLiteral(", ") + choisir(kPrenoms, h >> 24);
}

// Picks the topic from the identity; k runs over the subdivisions plus two, so past the topic list
// 23 identities in 25 get a subdivision and 2 stay bare.
QString Generateur::matiereDeRang(int rang) const {
  const std::uint64_t h = identite(rang, 0x5B1E0000ull);
  QString m = choisir(kSujets, h);
  const std::uint64_t k = (h >> 16) % (std::size(kSubdivisions) + 2);
  // Ranks below the length of the topic list never get a subdivision, so the most often drawn
  // subjects are bare topics.
  if (rang >= int(std::size(kSujets)) && k < std::size(kSubdivisions))
    m += QStringLiteral(" -- ") + QString::fromUtf8(kSubdivisions[k]);
  return m;
}

// The first ranks are real names from the list; later ranks are built from the rank's identity in
// one of four forms chosen by bits 24 and 25.
QString Generateur::editeurDeRang(int rang) const {
  if (rang < int(std::size(kEditeurs))) return QString::fromUtf8(kEditeurs[rang]);
  const std::uint64_t h = identite(rang, 0xED170000ull);
  const QString nom = choisir(kDebuts, h) + choisir(kMilieux, h >> 8) + choisir(kFins, h >> 16);
  // 0 gives "Éditions X", 1 gives "X Press", 2 gives "Presses de <city>", and 3 gives "X & Y" with
  // a second built name.
  switch ((h >> 24) % 4) {
    case 0:
      return QStringLiteral("Éditions ") + nom;
    case 1:
      return nom + QStringLiteral(" Press");
    case 2:
      return QStringLiteral("Presses de ") + choisir(kVilles, h >> 32);
    default:
      return nom + QStringLiteral(" & ") + choisir(kDebuts, h >> 32) + choisir(kMilieux, h >> 40) +
             choisir(kFins, h >> 48);
  }
}

// Same scheme as editeurDeRang: listed names for the first ranks, then a head word and a word,
// followed by a city for one identity in three.
QString Generateur::collectionDeRang(int rang) const {
  if (rang < int(std::size(kCollections))) return QString::fromUtf8(kCollections[rang]);
  const std::uint64_t h = identite(rang, 0xC0110000ull);
  static const char* const kTetes[] = {"Collection ", "Bibliothèque ", "Les Cahiers ", "Petite bibliothèque ",
                                       "Série "};
  return choisir(kTetes, h) + choisir(kMotsCollection, h >> 8) +
         ((h >> 16) % 3 == 0 ? QStringLiteral(" ") + choisir(kVilles, h >> 24) : QString());
}

// Ending every text with rank + 1 keeps the texts of different ranks apart while their
// 20-character key stays the same; famille_'s size limits how many distinct texts the draws reach.
QString Generateur::collectionDeFamille(int rang) const {
  // Distinct texts, one key: the key keeps the first 20 characters, "PETITE BIBLIOTHEQUE ".
  const std::uint64_t h = identite(rang, 0xFA3E0000ull);
  return QStringLiteral("Petite bibliothèque ") + choisir(kMotsCollection, h) + QLatin1Char(' ') +
         choisir(kVilles, h >> 8) + QStringLiteral(" ") + QString::number(rang + 1);
}

// Listed numbers for the first ranks; later ranks take the first three characters of a listed
// number, a dot and one to five digits.
QString Generateur::deweyDeRang(int rang) const {
  if (rang < int(std::size(kDewey))) return QString::fromUtf8(kDewey[rang]);
  const std::uint64_t h = identite(rang, 0xDE3E0000ull);
  QString d = choisir(kDewey, h).left(3) + QLatin1Char('.');
  const int chiffres = 1 + int((h >> 16) % 5);
  // Each digit is a 4-bit group of h from bit 20 up, taken modulo 10: with two digits, groups 12
  // and 3 and class "843", the result is "843.23".
  for (int i = 0; i < chiffres; ++i) d += QChar(u'0' + int((h >> (20 + 4 * i)) % 10));
  return d;
}

// A French title: a noun, an article that agrees with it, and an optional adjective and
// complement, all drawn from alea_.
QString Generateur::titreFrancais() {
  const Nom& n = kNoms[alea_.entier(int(std::size(kNoms)))];
  const QString mot = QString::fromUtf8(n.mot);
  const bool f = n.genre == 'f';
  QString t;
  const int forme = alea_.entier(100);
  // Form by draw out of 100: 0–44 singular definite article, 45–59 plural "Les", 60–69 indefinite
  // article, 70–99 no article.
  if (forme < 45) {  // Le / La / L'
    t = n.elide ? QStringLiteral("L'") + mot : (f ? QStringLiteral("La ") : QStringLiteral("Le ")) + mot;
  } else if (forme < 60) {
    t = QStringLiteral("Les ") + QString::fromUtf8(n.pluriel);
  } else if (forme < 70) {
    t = (f ? QStringLiteral("Une ") : QStringLiteral("Un ")) + mot;
  } else {  // no article: "Voyage au bout de la nuit"
    t = mot;
  }
  if (alea_.pourcent(40)) t += QLatin1Char(' ') + (f ? choisir(kAdjectifsF, alea_) : choisir(kAdjectifsM, alea_));
  if (alea_.pourcent(35)) t += QLatin1Char(' ') + choisir(kComplements, alea_);
  // Needed for the form without an article, where the noun starts in lower case: "voyage" becomes
  // "Voyage" and "île" becomes "Île".
  t[0] = t[0].toUpper();
  return t;
}

// An English title: "The " for 50 draws in 100, "A " for 20, no article otherwise; then an
// optional adjective, a noun and, 40 times in 100, " of the " and a second noun.
QString Generateur::titreAnglais() {
  QString t;
  const int forme = alea_.entier(100);
  if (forme < 50)
    t = QStringLiteral("The ");
  else if (forme < 70)
    t = QStringLiteral("A ");
  if (alea_.pourcent(50)) t += choisir(kEnAdjectifs, alea_) + QLatin1Char(' ');
  t += choisir(kEnNoms, alea_);
  if (alea_.pourcent(40)) t += QStringLiteral(" of the ") + choisir(kEnNoms, alea_);
  return t;
}

QString Generateur::titreAvecNombre() {
  const Nom& n = kNoms[alea_.entier(int(std::size(kNoms)))];
  // Seven forms. Their ranges are: day 1–31, year 1900–2025, count 2–100, 10–120 days in tens, 1
  // 000–40 000 leagues, tome 1–24, Louis 1–18.
  switch (alea_.entier(7)) {
    case 0:
      return QString::number(1 + alea_.entier(31)) + QLatin1Char(' ') + choisir(kMois, alea_);
    case 1:
      return QString::number(1900 + alea_.entier(126));
    case 2:
      return QStringLiteral("Les ") + QString::number(2 + alea_.entier(99)) + QLatin1Char(' ') +
             QString::fromUtf8(n.pluriel);
    case 3:
      return QStringLiteral("Le Tour du monde en ") + QString::number(10 * (1 + alea_.entier(12))) +
             QStringLiteral(" jours");
    case 4:
      return QString::number(1 + alea_.entier(40)) + QStringLiteral(" 000 lieues sous les mers");
    case 5:
      return QString::fromUtf8(kCollections[alea_.entier(int(std::size(kCollections)))]) + QStringLiteral(", Tome ") +
             QString::number(1 + alea_.entier(24));
    default:
      return QStringLiteral("Louis ") + QString::number(1 + alea_.entier(18));
  }
}

// 62 titles in 100 are French, 18 are English and 20 are built around a number; 4 in 100 then get
// " : <subtitle>, Tome n" with n from 1 to 12, which can push a title past 60 characters into
// ExtTitre.
QString Generateur::titre() {
  const int forme = alea_.entier(100);
  QString t = forme < 62 ? titreFrancais() : forme < 80 ? titreAnglais() : titreAvecNombre();
  if (alea_.pourcent(4))
    t += QStringLiteral(" : ") + choisir(kSousTitres, alea_) + QStringLiteral(", Tome ") +
         QString::number(1 + alea_.entier(12));
  return t;
}

// One author drawn by popularity, without a role; this takes one draw from alea_.
QString Generateur::auteur() { return auteurDeRang(auteurs_.tirer(alea_), nullptr); }

// Fields are drawn from alea_ in a fixed order, so adding, removing or reordering a draw changes
// every document generated after it.
DocumentSynthetique Generateur::suivant() {
  DocumentSynthetique d;
  // The bar code below is this incremented value, padded to 13 digits: 42 gives "0000000000042".
  ++sequence_;
  d.titre = titre();
  if (alea_.pourcent(30)) d.stitre1 = choisir(kSousTitres, alea_);
  // A second sub-title comes only with a first one: 15% of 30%, about 4.5 documents in 100.
  if (!d.stitre1.isEmpty() && alea_.pourcent(15)) d.stitre2 = choisir(kSousTitres, alea_);

  const int r = alea_.entier(100);
  // Author count by draw out of 100: 1 for 0–54, 2 for 55–79, 3 for 80–91, 4 for 92–96, 5 for
  // 97–99. Slots past nbAuteurs stay empty, yet ColonnesLivre still writes all five.
  d.nbAuteurs = r < 55 ? 1 : r < 80 ? 2 : r < 92 ? 3 : r < 97 ? 4 : 5;
  for (int i = 0; i < d.nbAuteurs; ++i) d.auteurs[i] = auteurDeRang(auteurs_.tirer(alea_), &d.roles[i]);

  d.editeur = editeurDeRang(editeurs_.tirer(alea_));
  if (alea_.pourcent(3)) d.editeur2 = editeurDeRang(editeurs_.tirer(alea_));
  d.lieu = QString::fromUtf8(kVilles[villes_.tirer(alea_)]);
  // Years 1950 to 2025.
  d.annee = QString::number(1950 + alea_.entier(76));
  // 40 documents in 100 have a series; 1 in 100 of those takes it from the shared-key family, so
  // shared keys also turn up in ordinary catalogues.
  if (alea_.pourcent(40)) {
    d.collection = alea_.pourcent(1) ? collectionDeFamille(famille_.tirer(alea_))
                                     : collectionDeRang(collections_.tirer(alea_));
    const int num = 1 + alea_.entier(400);
    // 5 numbers in 100 get " bis", as in "17 bis".
    d.numcollec = alea_.pourcent(5) ? QString::number(num) + QStringLiteral(" bis") : QString::number(num);
  }
  const int s = alea_.entier(100);
  // Subject count by draw out of 100: 0 for 0–19, 1 for 20–59, 2 for 60–84, 3 for 85–94, 4 for
  // 95–99.
  const int nbMatieres = s < 20 ? 0 : s < 60 ? 1 : s < 85 ? 2 : s < 95 ? 3 : 4;
  for (int i = 0; i < nbMatieres; ++i) {
    // Only the first subject box takes 70 characters; the others take 30.
    const QString m = matiereDeRang(matieres_.tirer(alea_));
    // RTrim removes the trailing blank that a 30-character cut leaves when it falls just after a
    // space.
    d.matieres.push_back(i == 0 ? m : core::RTrim(m.left(30)));
  }
  // A genre is always set; Dewey follows for 80 documents in 100, a storage place for 92 in 100
  // and "D" in don for 8 in 100.
  const Genre& g = kGenres[genres_.tirer(alea_)];
  d.codegenre = QString::fromUtf8(g.code);
  d.libelleGenre = QString::fromUtf8(g.libelle);
  if (alea_.pourcent(80)) d.dewey = deweyDeRang(dewey_.tirer(alea_));
  if (alea_.pourcent(92)) d.lieustock = QString::fromUtf8(kLieuxStock[lieux_.tirer(alea_)]);
  if (alea_.pourcent(8)) d.don = QStringLiteral("D");

  // A 10-digit number from 1 000 000 000 to 9 999 999 999 after "978", 13 characters in all.
  d.isbn = QStringLiteral("978") + QString::number(1000000000ll + (long long)(alea_.suivant() % 9000000000ull));
  d.codbarre = QString::number(sequence_).rightJustified(13, QLatin1Char('0'));
  // The call number is CalculerComp of the first author with length 3.
  d.cote = CalculerComp(d.auteurs[0], 3, 0);
  d.pages = QString::number(24 + alea_.entier(900));
  // Integer part 5–64, then 0–99 after a comma with no zero padding: 12 and 7 give "12,7".
  d.prix = QString::number(5 + alea_.entier(60)) + QStringLiteral(",") + QString::number(alea_.entier(100));
  return d;
}

// The Livre row of `d` as column-value pairs, cut and padded to the columns' widths; EcrireEtFiler
// sets each pair on the new record after No_int_livre.
std::vector<std::pair<QString, QVariant>> ColonnesLivre(const DocumentSynthetique& d) {
  using core::CalculerCleDewey;
  // The names are made once: the editor's columns are fixed too.
  static const QStringList noms = [] {
    // Names and values are paired by position, 37 of each; a column added to one list must go at
    // the same place in the other.
    QStringList n{"codbarre", "ISBN", "titre", "ExtTitre", "Ext2_Titre", "Stitre1", "Stitre2"};
    for (int i = 1; i <= 5; ++i) n << QStringLiteral("Auteur%1").arg(i) << QStringLiteral("CodeAuteur%1").arg(i);
    n << QStringLiteral("année") << "lieu" << "editeur" << "Editeur2" << "Collection" << "numcollec" << "Cote"
      << "Dewey" << "codegenre" << QStringLiteral("Matière1") << QStringLiteral("matière2")
      << QStringLiteral("Matière3") << QStringLiteral("Matière4") << "NBREPAGES" << "PrixLivre" << "Lieustock" << "Don"
      << "support" << "dispo" << "TotalPret";
    return n;
  }();
  QVariantList v;
  v.reserve(noms.size());
  // The title is spread over three 60-wide columns: a 75-character title fills titre, puts 15
  // characters in ExtTitre and leaves Ext2_Titre blank.
  v << d.codbarre << d.isbn << Pad(d.titre.left(60), 60) << Pad(d.titre.mid(60, 60), 60)
    << Pad(d.titre.mid(120, 60), 60) << Pad(d.stitre1, 60) << Pad(d.stitre2, 60);
  // All five author slots are written, empty ones as blanks; names longer than 50 characters are
  // cut.
  for (int i = 0; i < 5; ++i) v << Pad(d.auteurs[i].left(50), 50) << Pad(d.roles[i], 1);
  v << Pad(d.annee, 4) << Pad(d.lieu, 20) << Pad(d.editeur.left(40), 40) << Pad(d.editeur2.left(40), 40)
    << Pad(d.collection.left(59), 59) << Pad(d.numcollec, 10) << Pad(d.cote, 3)
    << (d.dewey.isEmpty() ? Pad(QString(), 9) : CalculerCleDewey(d.dewey)) << Pad(d.codegenre, 3);
  for (int i = 0; i < 4; ++i) {
    const QString m = i < int(d.matieres.size()) ? d.matieres[i] : QString();
    // Width 70 for the first subject and 30 for the others, the same widths suivant cuts them to.
    v << Pad(m, i == 0 ? 70 : 30);
  }
  // The last three are constants: "L" for support, "1" for dispo and 0 for TotalPret.
  v << Pad(d.pages, 4) << Pad(d.prix, 8) << Pad(d.lieustock, 5) << Pad(d.don, 1) << QStringLiteral("L")
    << QStringLiteral("1") << 0;
  std::vector<std::pair<QString, QVariant>> c;
  c.reserve(std::size_t(noms.size()));
  for (qsizetype i = 0; i < noms.size(); ++i) c.emplace_back(noms[i], v[i]);
  return c;
}

// Like suivant, except that the series always comes from the shared-key family, with a plain
// number and never " bis"; these two draws come after suivant's, so they shift every later
// document of the stream.
DocumentSynthetique Generateur::suivantCleePartagee() {
  DocumentSynthetique d = suivant();
  d.collection = collectionDeFamille(famille_.tirer(alea_));
  d.numcollec = QString::number(1 + alea_.entier(400));
  return d;
}

// ---- Writing and filing, in the order of a new document's save.

long long EnregistrerDocument(const DocumentSynthetique& d) {
  // Commits only after EcrireEtFiler returns, giving one transaction per document.
  platform::db::Transaction t(core::db());
  const long long no = EcrireEtFiler(d);
  t.commit();
  return no;
}

// Writes the Livre row and files the document under each heading, inside the caller's transaction.
// AjouterIndexTitre and the Lier* calls take their input from core's current-value globals, so
// each group of assignments must come before its call; a global not reassigned keeps its earlier
// value.
long long EcrireEtFiler(const DocumentSynthetique& d) {
  using namespace core;
  // A new internal number from the "live" counter, used for the row and for every link.
  const long long no = PrendreNumero(QStringLiteral("live"));

  Recordset r = OuvrirPourAjout(QStringLiteral("Livre"));
  r.addNew();
  r.setField(QStringLiteral("No_int_livre"), no);
  for (const auto& [colonne, valeur] : ColonnesLivre(d)) r.setField(colonne, valeur);
  r.update();

  IndiceTravail = no;
  // Title index: the whole title and each sub-title under the first author's key.
  const QString cleAuteur1 = CalculerComp(d.auteurs[0], 20, 0);
  // Set before the title loop so that all three title entries carry the first author's key.
  AuteurCompCourant = cleAuteur1;
  const struct {
    const QString& texte;
    const char* codetit;
    const char* noStit;
  } titres[] = {{d.titre, " ", "0"}, {d.stitre1, "S", "1"}, {d.stitre2, "S", "2"}};
  for (const auto& ti : titres) {
    if (isBlank(ti.texte)) continue;
    // The title key is built at width 60 here, while the sort key below uses width 30.
    TitreCompCourant = CalculerComp(ti.texte, 60, 1);
    CodetitCourant = QString::fromUtf8(ti.codetit);
    NoStitCourant = QString::fromUtf8(ti.noStit);
    AjouterIndexTitre(no);
  }

  const QString titreTri = CalculerComp(d.titre, 30, 1);
  TitreCourant = titreTri;
  // Only the first nbAuteurs slots are linked, each with its own key and role; any slot whose key
  // is blank is skipped.
  for (int i = 0; i < d.nbAuteurs; ++i) {
    const QString cle = CalculerComp(d.auteurs[i], 20, 0);
    if (isBlank(cle)) continue;
    AuteurCourant = Pad(d.auteurs[i], 70);
    AuteurCompCourant = cle;
    CodauteurCourant = d.roles[i];
    CodeARCourant = QStringLiteral("A");
    LierAuteurDocument();
  }

  // Every link below sorts by the first author's key and the title's.
  AuteurCourant = cleAuteur1;
  TitreCourant = titreTri;
  // Both publishers are linked, a blank second one skipped, each with its key at width 20.
  for (const QString* e : {&d.editeur, &d.editeur2}) {
    if (isBlank(*e)) continue;
    EditeurCourant = Pad(*e, 70);
    EditeurCompCourant = CalculerComp(*e, 20, 0);
    LierEditeurDocument();
  }
  // Name, number and key of the series are all set before the single link call.
  if (!isBlank(d.collection)) {
    CollectionCourante = Pad(d.collection, 70);
    NumCollecCourant = Pad(d.numcollec, 10);
    CollecCompCourant = CalculerComp(d.collection, 20, 0);
    LierCollectionDocument();
  }
  // Every stored subject is linked with code "M", blank keys skipped; a later subject cut to 30
  // characters still gets the 70-wide padding here.
  for (const QString& m : d.matieres) {
    const QString cle = CalculerComp(m, 20, 0);
    if (isBlank(cle)) continue;
    MatiereCourante = Pad(m, 70);
    MatCompCourant = cle;
    CodeMRCourant = QStringLiteral("M");
    LierMatiereDocument();
  }
  // The genre code goes through the key at width 3; a blank key means no genre link.
  CodeGenreCourant = CalculerComp(d.codegenre, 3, 0);
  if (!isBlank(CodeGenreCourant)) {
    LibelleGenreCourant = Pad(d.libelleGenre, 30);
    LierGenreDocument();
  }
  // Dewey is passed as generated, not as the key written in the row, with a one-space label.
  if (!isBlank(d.dewey)) {
    DeweyCourant = d.dewey;
    LibelleDeweyCourant = QStringLiteral(" ");
    LierDeweyLivre();
  }
  // The storage place is padded to 15 here, while the row keeps it at width 5.
  if (!isBlank(d.lieustock)) {
    LieustockCourant = Pad(d.lieustock, 15);
    LibelleLieuCourant = QStringLiteral(" ");
    LierLocalisationDocument();
  }
  // Only documents with "D" in don get an origin link.
  if (!isBlank(d.don)) {
    OrigineCourante = d.don;
    CreerLienOrigine();
  }
  return no;
}

// Generates and files n documents from g in transactions of 1000, committing each block. When
// `bavard` is set, progress goes to stderr every 10 000 documents and at the end. Further calls
// continue g's stream.
void GenererCatalogue(Generateur& g, int n, bool bavard) {
  constexpr int kBloc = 1000;
  QElapsedTimer chrono;
  chrono.start();
  for (int fait = 0; fait < n;) {
    platform::db::Transaction t(core::db());
    // The inner loop advances fait and the block stops at n: with n = 2500 the blocks are 0–999,
    // 1000–1999 and 2000–2499, and the only progress line is 2500 / 2500.
    const int fin = std::min(n, fait + kBloc);
    for (; fait < fin; ++fait) EcrireEtFiler(g.suivant());
    t.commit();
    if (bavard && (fait % 10000 == 0 || fait == n))
      std::fprintf(stderr, "  %d / %d documents, %.1f s\n", fait, n, double(chrono.elapsed()) / 1000.0);
  }
}

}  // namespace benchsupport
