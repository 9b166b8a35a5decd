export { SaveDialog, type SaveDialogProps } from "./SaveDialog";
export { SaveButton, SaveForm, type SaveButtonProps, type SaveFormProps } from "./SaveForm";
export { useSaveForm, type SaveFormOptions } from "./useSaveForm";
