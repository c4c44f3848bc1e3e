// What the data-entry forms use of two forms of the shell: the name list (the modal pick
// and the entries of the list in their shown order) and the main menu (its position, and
// the end of updating). Each link is one small function, so that the forms read the same
// whichever way the other form is reached.
#pragma once

#include <functional>

namespace kv {

// SelectName: id in and out; ReplyKey 13 when a person was picked, 27 when cancelled.
void pickPerson(int& id);
// Entries of the name list (0 when it is not loaded), its selected index (-1 for none), the
// person id of an entry, and selecting an entry.
int nameListCount();
int nameListIndex();
int nameListId(int index);
void setNameListIndex(int index);

// The main menu's window, for the default positions of the forms it opens.
struct MenuBounds {
    int Top = 0, Left = 0, Width = 0;
};
MenuBounds mainMenuBounds();
// The update form has closed (or could not open): updating ends and the main menu gets the
// focus back.
void updatingEnded();

// The links, replaceable as one set (the shell fills them in where the forms are built
// apart from it; tests put small stand-ins in).
struct EntryLinks {
    std::function<void(int&)> pick;
    std::function<int()> listCount, listIndex;
    std::function<int(int)> listId;
    std::function<void(int)> setListIndex;
    std::function<MenuBounds()> menuBounds;
    std::function<void()> endUpdating;
};
EntryLinks& entryLinks();

} // namespace kv
