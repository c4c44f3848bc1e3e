// Links of the data-entry forms to the name list and the main menu.
#include "entry/entrylinks.h"

#include "shell/state.h"

namespace kv {

namespace {

EntryLinks g_links;

const bool registered = (registerStateReset([] { g_links = EntryLinks{}; }), true);

} // namespace

EntryLinks& entryLinks() {
    return g_links;
}

void pickPerson(int& id) {
    ReplyKey = 27;
    if (g_links.pick) g_links.pick(id);
}

int nameListCount() {
    return g_links.listCount ? g_links.listCount() : 0;
}

int nameListIndex() {
    return g_links.listIndex ? g_links.listIndex() : -1;
}

int nameListId(int index) {
    return g_links.listId ? g_links.listId(index) : 0;
}

void setNameListIndex(int index) {
    if (g_links.setListIndex) g_links.setListIndex(index);
}

MenuBounds mainMenuBounds() {
    return g_links.menuBounds ? g_links.menuBounds() : MenuBounds{};
}

void updatingEnded() {
    if (g_links.endUpdating) g_links.endUpdating();
}

} // namespace kv
