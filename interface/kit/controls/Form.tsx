import { Slot } from "@radix-ui/react-slot";
import {
  createContext,
  useCallback,
  useContext,
  useId,
  useLayoutEffect,
  useMemo,
  useState,
  type ComponentProps,
  type ReactNode,
} from "react";
import {
  Controller,
  FormProvider,
  useFormContext,
  useFormState,
  type Control,
  type ControllerProps,
  type FieldPath,
  type FieldPathValue,
  type FieldValues,
} from "react-hook-form";
import { directionOf, useLanguage } from "../localization";
import { mergeClasses } from "../theme/mergeClasses";
import { Input } from "./Input";
import { Label } from "./Label";
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from "./Select";

/** Provider of one form state: pass it the screen's `useForm()` result. */
export const Form = FormProvider;

const FieldNameContext = createContext<string | null>(null);
type ItemPart = "description" | "message";
interface ItemContextValue {
  id: string;
  /** The parts drawn now: the control points only at ids that are on the page. */
  drawn: Readonly<Record<ItemPart, boolean>>;
  markDrawn: (part: ItemPart, drawn: boolean) => void;
}
const ItemContext = createContext<ItemContextValue | null>(null);

// Tells the item around it whether a part is on the page, for as long as it is.
function useDrawnPart(part: ItemPart, drawn: boolean) {
  const markDrawn = useContext(ItemContext)?.markDrawn;
  useLayoutEffect(() => {
    if (!markDrawn || !drawn) return;
    markDrawn(part, true);
    return () => markDrawn(part, false);
  }, [markDrawn, part, drawn]);
}

export function FormField<Values extends FieldValues = FieldValues, Name extends FieldPath<Values> = FieldPath<Values>>(
  props: ControllerProps<Values, Name>,
) {
  return (
    <FieldNameContext.Provider value={props.name}>
      <Controller {...props} />
    </FieldNameContext.Provider>
  );
}

/** The ids and error state of the field around the caller. */
export function useFormField() {
  const name = useContext(FieldNameContext);
  const item = useContext(ItemContext);
  const { getFieldState } = useFormContext();
  const formState = useFormState({ name: name ?? undefined });
  if (name === null || item === null) {
    throw new Error("useFormField must be used inside a FormField and a FormItem");
  }
  const fieldState = getFieldState(name, formState);
  const itemId = item.id;
  return {
    name,
    id: itemId,
    drawn: item.drawn,
    formItemId: `${itemId}-form-item`,
    formDescriptionId: `${itemId}-form-item-description`,
    formMessageId: `${itemId}-form-item-message`,
    ...fieldState,
  };
}

export function FormItem({ className, ...props }: ComponentProps<"div">) {
  const id = useId();
  const [drawn, setDrawn] = useState<Record<ItemPart, boolean>>({ description: false, message: false });
  const markDrawn = useCallback(
    (part: ItemPart, on: boolean) => setDrawn((now) => (now[part] === on ? now : { ...now, [part]: on })),
    [],
  );
  const value = useMemo(() => ({ id, drawn, markDrawn }), [id, drawn, markDrawn]);
  return (
    <ItemContext.Provider value={value}>
      <div data-slot="form-item" className={mergeClasses("grid gap-2", className)} {...props} />
    </ItemContext.Provider>
  );
}

export function FormLabel({ className, ...props }: ComponentProps<typeof Label>) {
  const { error, formItemId } = useFormField();
  return (
    <Label
      data-slot="form-label"
      data-error={Boolean(error)}
      htmlFor={formItemId}
      className={mergeClasses(error && "text-red-600", className)}
      {...props}
    />
  );
}

export function FormControl(props: ComponentProps<typeof Slot>) {
  const { error, drawn, formItemId, formDescriptionId, formMessageId } = useFormField();
  const describedBy = [drawn.description && formDescriptionId, drawn.message && formMessageId].filter(Boolean);
  return (
    <Slot
      data-slot="form-control"
      id={formItemId}
      aria-describedby={describedBy.length > 0 ? describedBy.join(" ") : undefined}
      aria-invalid={Boolean(error)}
      {...props}
    />
  );
}

export function FormDescription({ className, ...props }: ComponentProps<"p">) {
  const { formDescriptionId } = useFormField();
  useDrawnPart("description", true);
  return (
    <p
      data-slot="form-description"
      id={formDescriptionId}
      className={mergeClasses("text-sm text-neutral-500", className)}
      {...props}
    />
  );
}

export function FormMessage({ className, children, ...props }: ComponentProps<"p">) {
  const { error, formMessageId } = useFormField();
  const body = error ? String(error.message ?? "") : children;
  useDrawnPart("message", Boolean(body));
  if (!body) return null;
  return (
    <p
      data-slot="form-message"
      id={formMessageId}
      className={mergeClasses("text-sm font-medium text-red-600", className)}
      {...props}
    >
      {/* Validator messages are English in both languages: isolated, their quotes and punctuation
          keep their places inside a right-to-left form. */}
      <bdi>{body}</bdi>
    </p>
  );
}

export interface InputFieldProps<Values extends FieldValues, Name extends FieldPath<Values>> extends Omit<
  ComponentProps<typeof Input>,
  "name" | "value" | "defaultValue" | "onChange" | "onBlur" | "ref"
> {
  /** The form's control; without it the field reads the form it sits in. */
  control?: Control<Values>;
  name: Name;
  label: ReactNode;
  /** Classes added to the input while its value is refused. */
  invalidClassName?: string;
}

/**
 * A labelled text input with its message below: the label points at the input and the input at
 * the message, so a screen reader reads the refusal with the field.
 */
export function InputField<Values extends FieldValues, Name extends FieldPath<Values>>({
  control,
  name,
  label,
  className,
  invalidClassName,
  ...inputProps
}: InputFieldProps<Values, Name>) {
  return (
    <FormField
      control={control}
      name={name}
      render={({ field, fieldState }) => (
        <FormItem>
          <FormLabel>{label}</FormLabel>
          <FormControl>
            <Input
              {...field}
              {...inputProps}
              className={mergeClasses(className, fieldState.error && invalidClassName)}
            />
          </FormControl>
          <FormMessage />
        </FormItem>
      )}
    />
  );
}

export interface SelectFieldOption {
  /** The choice as the select holds it; unique among the options. */
  value: string;
  label: ReactNode;
}

export interface SelectFieldProps<Values extends FieldValues, Name extends FieldPath<Values>> {
  /** The form's control; without it the field reads the form it sits in. */
  control?: Control<Values>;
  name: Name;
  label: ReactNode;
  placeholder: string;
  options: readonly SelectFieldOption[];
  /** For a field that holds something other than the chosen text (a number, say): both ways. */
  toChoice?: (value: FieldPathValue<Values, Name>) => string;
  fromChoice?: (choice: string) => FieldPathValue<Values, Name>;
}

/** A labelled select with its message below, laid out in the interface language's direction. */
export function SelectField<Values extends FieldValues, Name extends FieldPath<Values>>({
  control,
  name,
  label,
  placeholder,
  options,
  toChoice,
  fromChoice,
}: SelectFieldProps<Values, Name>) {
  const dir = directionOf(useLanguage());
  return (
    <FormField
      control={control}
      name={name}
      render={({ field }) => (
        <FormItem>
          <FormLabel>{label}</FormLabel>
          <Select
            dir={dir}
            value={toChoice ? toChoice(field.value) : field.value}
            onValueChange={(choice) => field.onChange(fromChoice ? fromChoice(choice) : choice)}
          >
            <FormControl>
              <SelectTrigger ref={field.ref} onBlur={field.onBlur}>
                <SelectValue placeholder={placeholder} />
              </SelectTrigger>
            </FormControl>
            <SelectContent dir={dir}>
              {options.map((option) => (
                <SelectItem key={option.value} value={option.value}>
                  {option.label}
                </SelectItem>
              ))}
            </SelectContent>
          </Select>
          <FormMessage />
        </FormItem>
      )}
    />
  );
}
