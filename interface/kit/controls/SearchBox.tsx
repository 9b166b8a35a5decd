import { Search } from "lucide-react";
import { useState, type FormEvent, type Ref } from "react";
import { directionOf, useLanguage, useTranslation } from "../localization";
import { mergeClasses } from "../theme/mergeClasses";
import { Button } from "./Button";
import { Input } from "./Input";

export interface SearchBoxProps {
  placeholder?: string;
  /** Called with the text as typed, at every change and again on submit; the caller trims it. */
  onSearch: (text: string) => void;
  /** Width of the box, for example "max-w-[250px]". */
  className?: string;
  /** The text field, for a screen that moves the focus to it. */
  inputRef?: Ref<HTMLInputElement>;
}

export function SearchBox({ placeholder = "Search...", onSearch, className, inputRef }: SearchBoxProps) {
  const { t } = useTranslation();
  const direction = directionOf(useLanguage());
  const [text, setText] = useState("");

  // A form so that Enter searches; the page itself must never be submitted and reloaded.
  const submit = (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    onSearch(text);
  };

  return (
    <form role="search" dir={direction} onSubmit={submit} className={mergeClasses("relative w-full", className)}>
      <Input
        ref={inputRef}
        type="text"
        value={text}
        placeholder={placeholder}
        aria-label={placeholder}
        onChange={(event) => {
          setText(event.target.value);
          onSearch(event.target.value);
        }}
        className="pe-10 text-start"
      />
      <Button
        type="submit"
        variant="light-ghost"
        size="icon"
        aria-label={t("common.search")}
        className="absolute end-0 top-0"
      >
        <Search className="size-4" aria-hidden="true" />
      </Button>
    </form>
  );
}
