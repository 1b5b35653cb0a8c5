// The data-set editor: points in pages of 40, overtyped, inserted, deleted.
#pragma once

// The command bar's "(L)OOK/CHANGE".
void xychange();
