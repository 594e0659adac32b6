// The thumbnail size shown on three pages stays one value: radio clicks and
// up-down clicks carry it across; typing into an edit does not.
#include "gallery/windows/main_window.h"

void TForm1::BindMirrors() {
  // Checking one radio of a row checks its partners, whose own handlers
  // then find nothing left to change.
  const std::vector<std::vector<TRadioButton*>> radio_rows = {{RadioButton1, RadioButton6, RadioButton8},
                                                              {RadioButton2, RadioButton7, RadioButton9}};
  for (const auto& row : radio_rows)
    for (TRadioButton* radio : row)
      radio->OnClick = [row](TObject*) {
        for (TRadioButton* partner : row) partner->SetChecked(true);
      };

  // Each up-down sets the positions of its row; those of the e-mail and
  // thumbnails pages also write the number into the edit the run reads.
  struct Row {
    TUpDown* clicked;
    std::vector<TUpDown*> partners;
    TEdit* run_edit;
  };
  const std::vector<Row> rows = {
      {UpDown1, {UpDown7, UpDown11}, nullptr}, {UpDown2, {UpDown8, UpDown12}, nullptr},
      {UpDown3, {UpDown9, UpDown13}, nullptr}, {UpDown7, {UpDown1, UpDown11}, Edit1},
      {UpDown8, {UpDown2, UpDown12}, Edit2},   {UpDown9, {UpDown3, UpDown13}, Edit3},
      {UpDown11, {UpDown7, UpDown1}, Edit1},   {UpDown12, {UpDown8, UpDown2}, Edit2},
      {UpDown13, {UpDown9, UpDown3}, Edit3},   {UpDown4, {UpDown10}, nullptr},
      {UpDown10, {UpDown4}, nullptr},
  };
  for (const Row& row : rows)
    row.clicked->OnClick = [row](TObject*, TUDBtnType) {
      const int position = row.clicked->Position();
      for (TUpDown* partner : row.partners) partner->SetPosition(position);
      if (row.run_edit) row.run_edit->SetText(std::to_string(position));
    };
}
