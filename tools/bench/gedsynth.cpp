// gedsynth: writes a synthetic GEDCOM 5.5 file (UTF-8) of N persons in families over
// generations, with births, christenings, deaths, burials, marriages, divorces, places,
// occupations, residences with addresses and notes with CONT and CONC lines. The same N
// always gives the same file.
//
//     gedsynth N [file]       (standard output without a file)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

uint64_t g_seed = 0x2545F4914F6CDD1DULL;
unsigned rnd(unsigned n) {
    g_seed = g_seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<unsigned>((g_seed >> 33) % n);
}

const char* kMale[] = {"John",   "William", "James",  "George", "Charles",      "Thomas",
                       "Henry",  "Joseph",  "Samuel", "David",  "Andr\xC3\xA9", "J\xC3\xBCrgen",
                       "Pierre", "Jan",     "Erik",   "Lars",   "Johann",       "Karl"};
const char* kFemale[] = {"Mary",
                         "Anna",
                         "Elizabeth",
                         "Sarah",
                         "Margaret",
                         "Catherine",
                         "Jane",
                         "Emma",
                         "Ren\xC3\xA9"
                         "e",
                         "Zo\xC3\xAB",
                         "Marie",
                         "Ingrid",
                         "Greta",
                         "Sophie",
                         "Helena",
                         "Karin"};
const char* kSurname[] = {"Smith",
                          "Johnson",
                          "Brown",
                          "M\xC3\xBCller",
                          "Dubois",
                          "Andersson",
                          "Jansen",
                          "Taylor",
                          "Wilson",
                          "Schr\xC3\xB6"
                          "der",
                          "Lef\xC3\xA8vre",
                          "Nilsson",
                          "Baker",
                          "Clark",
                          "Hughes",
                          "Walker"};
const char* kPlace[] = {"Boston, Suffolk, Massachusetts, USA",
                        "York, Yorkshire, England",
                        "Lyon, Rh\xC3\xB4ne, France",
                        "Uppsala, Sweden",
                        "Leiden, Zuid-Holland, Netherlands",
                        "Springfield, Illinois, USA",
                        "Hamburg, Germany",
                        "Cork, Ireland"};
const char* kOccu[] = {"Farmer",   "Blacksmith", "Teacher", "Carpenter",
                       "Merchant", "Weaver",     "Miller",  "Clerk"};
const char* kMonth[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

template <size_t N> const char* pick(const char* (&list)[N]) {
    return list[rnd(N)];
}

struct Person {
    char sex;
    std::string given, surname;
    int born;
    int famc = 0;
    std::vector<int> fams;
};
struct Family {
    int husb, wife;
    int married;
    std::vector<int> children;
};

std::vector<Person> persons;
std::vector<Family> families;

int addPerson(char sex, const std::string& surname, int born) {
    persons.push_back({sex, sex == 'M' ? pick(kMale) : pick(kFemale), surname, born, 0, {}});
    return static_cast<int>(persons.size());
}

int addFamily(int husb, int wife, int married) {
    families.push_back({husb, wife, married, {}});
    int f = static_cast<int>(families.size());
    persons[static_cast<size_t>(husb - 1)].fams.push_back(f);
    persons[static_cast<size_t>(wife - 1)].fams.push_back(f);
    return f;
}

std::string date(int year) {
    switch (rnd(6)) {
    case 0:
        return std::to_string(year);
    case 1:
        return "ABT " + std::to_string(year);
    default:
        return std::to_string(1 + rnd(28)) + " " + kMonth[rnd(12)] + " " + std::to_string(year);
    }
}

void build(int n) {
    size_t next = 0;
    while (static_cast<int>(persons.size()) < n) {
        if (next == families.size()) {
            // A new pair of founders when every family so far has its children.
            int born = 1650 + static_cast<int>(rnd(40));
            int h = addPerson('M', pick(kSurname), born);
            if (static_cast<int>(persons.size()) >= n) break;
            int w = addPerson('F', pick(kSurname), born + 2);
            addFamily(h, w, born + 22);
        }
        Family& fam = families[next];
        int children = 1 + static_cast<int>(rnd(5));
        std::string surname = persons[static_cast<size_t>(fam.husb - 1)].surname;
        int married = fam.married;
        for (int k = 0; k < children && static_cast<int>(persons.size()) < n; ++k) {
            char sex = rnd(2) ? 'M' : 'F';
            int born = married + 1 + 2 * k + static_cast<int>(rnd(2));
            int c = addPerson(sex, surname, born);
            persons[static_cast<size_t>(c - 1)].famc = static_cast<int>(next + 1);
            families[next].children.push_back(c);
            if (rnd(10) < 7 && static_cast<int>(persons.size()) < n) {
                int s = addPerson(sex == 'M' ? 'F' : 'M', pick(kSurname), born + 1);
                int h = sex == 'M' ? c : s, w = sex == 'M' ? s : c;
                addFamily(h, w, born + 20 + static_cast<int>(rnd(8)));
            }
        }
        ++next;
    }
}

void write(std::ostream& out) {
    out << "0 HEAD\n1 SOUR GEDSYNTH\n2 NAME Synthetic family generator\n1 DATE 1 JAN 2026\n"
           "1 SUBM @S1@\n1 GEDC\n2 VERS 5.5\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n"
           "0 @S1@ SUBM\n1 NAME Benchmark\n";
    for (size_t i = 0; i < persons.size(); ++i) {
        const Person& p = persons[i];
        out << "0 @I" << i + 1 << "@ INDI\n1 NAME " << p.given << " /" << p.surname << "/\n";
        out << "1 SEX " << p.sex << "\n1 BIRT\n2 DATE " << date(p.born) << "\n";
        if (rnd(3)) out << "2 PLAC " << pick(kPlace) << "\n";
        if (rnd(10) == 0) out << "1 CHR\n2 DATE " << date(p.born) << "\n";
        if (p.born < 1930 && rnd(5)) {
            int died = p.born + 30 + static_cast<int>(rnd(50));
            out << "1 DEAT\n2 DATE " << date(died) << "\n";
            if (rnd(2)) out << "2 PLAC " << pick(kPlace) << "\n";
            if (rnd(8) == 0) out << "1 BURI\n2 DATE " << date(died) << "\n";
        }
        if (rnd(7) == 0) out << "1 OCCU " << pick(kOccu) << "\n";
        if (rnd(5) == 0) {
            out << "1 RESI\n2 DATE FROM " << p.born + 20 << " TO " << p.born + 40 << "\n2 ADDR "
                << 1 + rnd(200) << " Main Street\n3 CITY Springfield\n"
                << "3 POST " << 10000 + rnd(89999) << "\n";
        }
        if (rnd(12) == 0) {
            out << "1 NOTE " << p.given << " lived in " << pick(kPlace)
                << " for many years and is remembered by the family\n2 CONC  as a kind and "
                   "patient person who kept the family papers.\n2 CONT Letters of "
                << p.born + 25 << " survive.\n";
        }
        if (p.famc) out << "1 FAMC @F" << p.famc << "@\n";
        for (int f : p.fams)
            out << "1 FAMS @F" << f << "@\n";
    }
    for (size_t i = 0; i < families.size(); ++i) {
        const Family& f = families[i];
        out << "0 @F" << i + 1 << "@ FAM\n1 HUSB @I" << f.husb << "@\n1 WIFE @I" << f.wife << "@\n";
        for (int c : f.children)
            out << "1 CHIL @I" << c << "@\n";
        out << "1 MARR\n2 DATE " << date(f.married) << "\n";
        if (rnd(3) == 0) out << "2 PLAC " << pick(kPlace) << "\n";
        if (rnd(20) == 0) out << "1 DIV\n2 DATE " << f.married + 10 << "\n";
    }
    out << "0 TRLR\n";
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::atoi(argv[1]) < 1) {
        std::cerr << "usage: gedsynth N [file]\n";
        return 2;
    }
    build(std::atoi(argv[1]));
    if (argc > 2) {
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        write(out);
        return out ? 0 : 1;
    }
    write(std::cout);
    return std::cout ? 0 : 1;
}
